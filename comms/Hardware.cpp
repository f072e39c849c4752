#include "comms/Hardware.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "comms/Printer.h"
#include "comms/SerialPort.h"
#include "comms/SerialPortRegisters.h"
#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/MessageFormat.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "platform/bios/Equipment.h"
#include "platform/bios/Printer.h"
#include "platform/bios/Timer.h"
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "platform/kit/Kit.h"
#include "platform/pc/ComPorts.h"
#include "platform/pc/IoPorts.h"

int ParallelPortFitted = 0;
// Until GetHardwareConfiguration has run, both ports count as not fitted.
int SerialPortsFitted[2] = {0, 0};

namespace {

constexpr int kLineConditionBits = 0x10 | 0x08 | 0x04 | 0x02; // break, framing, parity, overrun
constexpr unsigned kPrinterStatusMask = 0xB9;

// Only the bits of the mask count, and then the status must match one of three patterns exactly.
// D0h, for example, is reduced to 90h and accepted.
bool PrinterUsable(unsigned status)
{
    status &= kPrinterStatusMask;
    return status == 0x90 || status == 0x18 || status == 0x38;
}

bool IsFitted(int port) { return SerialPortsFitted[port == 1 ? 1 : 0] != 0; }

// The host line behind a port, for diagnostics.
std::string LineOf(int port)
{
    std::string line = host::Setting(port == 1 ? "VXN_COM2" : "VXN_COM1");
    return line.empty() ? "not set" : line;
}

} // namespace

int InitialiseHardware()
{
    // Standard error lies under the interactive screen: there a failed line
    // is shown on the screen, and told on standard error only on request.
    pc::TellLineFailuresOnStandardError(OperatingMode == COMMAND_MODE || host::HasSetting("VXN_DIAGNOSTICS"),
                                        "vxntool");
    SetScreenMode();
    int r = GetHardwareConfiguration();
    if (r != 0 && OperatingMode == COMMAND_MODE)
        return r;
    if (r == 0) {
        r = InitialiseSerialPort(ComPort);
        if (r != 0) {
            if (OperatingMode == COMMAND_MODE)
                return RESULT_LINE_ERROR;
            if (r == WARNING_SERIAL_LINE_CONDITION)
                InitErrors |= INIT_SERIAL_LINE_ERROR;
            else if (r == WARNING_PORT_NOT_FITTED)
                InitErrors |= INIT_PORT_NOT_FITTED;
            else
                return RESULT_LINE_ERROR;
        }
    }
    if (InitialiseParallelPort() != 0)
        InitErrors |= INIT_PRINTER_NOT_READY;
    r = LookForOpticalInterface(ComPort);
    if (r == 0)
        return RESULT_OK;
    if (OperatingMode == COMMAND_MODE)
        return RESULT_LINE_ERROR;
    if (r == WARNING_OPTICAL_IF_NOT_FOUND)
        InitErrors |= INIT_OPTICAL_IF_NOT_FOUND;
    else if (r == WARNING_PORT_NOT_FITTED)
        InitErrors |= INIT_PORT_NOT_FITTED;
    else
        return r;
    return RESULT_OK;
}

int SetScreenMode()
{
    if (OperatingMode == INTERACTIVE_MODE && DisplayMode != 0)
        kit::setdwlib(-1, DisplayMode, -1, -1);
    return RESULT_OK;
}

int GetHardwareConfiguration()
{
    unsigned equipment = bios::_bios_equiplist();
    // In the BIOS equipment word bits 14 and 15 count the parallel ports and bits 9 to 11 the
    // serial ports. 4400h means one parallel and two serial ports.
    ParallelPortFitted = (equipment & 0xC000) != 0 ? 1 : 0;
    unsigned serialPorts = (equipment >> 9) & 0x07;
    if (serialPorts == 0) {
        InitErrors |= INIT_NO_SERIAL_PORT;
        RecordExitCode(OPTICAL_IF_NOT_FOUND);
        Diagnose("no serial port is fitted (VXN_COM1 and VXN_COM2 are not set)");
        return RESULT_NO_SERIAL_PORT;
    }
    // The word gives a count, not which ports exist, so a single port is taken to be COM1.
    SerialPortsFitted[0] = 1;
    if (serialPorts >= 2)
        SerialPortsFitted[1] = 1;
    return RESULT_OK;
}

int InitialiseSerialPort(int port)
{
    if (!IsFitted(port)) {
        RecordExitCode(OPTICAL_IF_NOT_FOUND);
        Diagnose("COM%d, the port of CONFIG.VXN, is not fitted (VXN_COM%d is not set)", port + 1, port + 1);
        return WARNING_PORT_NOT_FITTED;
    }
    InitialiseSerialPortHandler();
    if (pc::inp(PortBase(port) + kUartLsr) & kLineConditionBits) {
        RecordExitCode(OPTICAL_IF_NOT_FOUND);
        Diagnose("COM%d (VXN_COM%d %s): the line reports a fault when the port is opened", port + 1, port + 1,
                 LineOf(port).c_str());
        return WARNING_SERIAL_LINE_CONDITION;
    }
    return RESULT_OK;
}

int InitialiseParallelPort()
{
    // Command mode never touches the printer.
    if (OperatingMode == COMMAND_MODE || ParallelPortFitted != 1)
        return RESULT_OK;
    if (PrinterUsable(bios::_bios_printer(bios::_PRINTER_INIT, 0, DummyByte)))
        return RESULT_OK;
    // The printer gets half a second after its initialisation before its status is asked for
    // again.
    bios::delay(500);
    unsigned status = bios::_bios_printer(bios::_PRINTER_STATUS, 0, 0) & kPrinterStatusMask;
    if (PrinterUsable(status))
        return RESULT_OK;
    // An unusable status counts as not ready only when bit 3 is set. The accepted patterns 18h and
    // 38h have that bit too, so they must be sorted out first.
    return (status & 0x08) ? WARNING_PRINTER_NOT_READY : RESULT_OK;
}

namespace {

constexpr unsigned kInterfaceAnswersMs = 100; // CTS follows RTS within this

bool Cts(unsigned base) { return pc::inp(base + kUartMsr) & kMsrCtsBit; }

// The interface's answer on a distant line, whose server shows the lines a
// round trip late. RTS is raised as soon as it has been off for the
// interface's time, and CTS with RTS off is the state the server reported
// just before it took the raise (it is asked for with the raise); the wait
// for CTS after the raise ends once the server has answered it and reported
// CTS on, at the latest the round trip after the interface's time. RTS is
// left as the local check leaves it.
bool DistantInterfaceAnswers(int port, unsigned base, int control, unsigned roundTripMs)
{
    bios::delay(kInterfaceAnswersMs);
    const bool ctsLastSeen = Cts(base);
    pc::outp(base + kUartMcr, control | kMcrRtsBit);
    bios::delay(kInterfaceAnswersMs);
    host::WaitUntil([&] { return pc::ModemLinesFollowControl(port) && Cts(base); }, host::NowMs() + roundTripMs);
    const bool ctsWithRtsOn = Cts(base);
    const std::optional<uint8_t> withRtsOff = pc::ModemLinesBeforeLastControl(port);
    const bool ctsWithRtsOff = withRtsOff ? bool(*withRtsOff & kMsrCtsBit) : ctsLastSeen;
    if (ctsWithRtsOff)
        pc::outp(base + kUartMcr, control & ~kMcrRtsBit);
    return !ctsWithRtsOff && ctsWithRtsOn;
}

} // namespace

int LookForOpticalInterface(int port)
{
    const unsigned base = PortBase(port);
    if (!IsFitted(port))
        return WARNING_PORT_NOT_FITTED;
    const unsigned roundTripMs = unsigned(pc::LineRoundTripMs(port));
    int control = pc::inp(base + kUartMcr);
    pc::inp(base + kUartMsr);
    pc::outp(base + kUartMcr, control & ~kMcrRtsBit);
    bool found = false;
    if (roundTripMs > 0) {
        found = DistantInterfaceAnswers(port, base, control, roundTripMs);
    } else {
        bios::delay(kInterfaceAnswersMs);
        if (!Cts(base)) {
            pc::outp(base + kUartMcr, control | kMcrRtsBit);
            bios::delay(kInterfaceAnswersMs);
            found = Cts(base);
        }
    }
    if (found)
        return RESULT_OK;
    if (OperatingMode == COMMAND_MODE) {
        RecordExitCode(OPTICAL_IF_NOT_FOUND);
        // A line that never opened says nothing of the interface: its failure
        // (already told) is the reason.
        if (!LineFailure(port).empty())
            Diagnose("COM%d (VXN_COM%d %s): optical interface not found: the line is not open", port + 1, port + 1,
                     LineOf(port).c_str());
        else
            Diagnose("COM%d (VXN_COM%d %s): optical interface not found: RTS dropped and raised, CTS did not follow",
                     port + 1, port + 1, LineOf(port).c_str());
        return RESULT_OPTICAL_IF_NOT_FOUND;
    }
    return WARNING_OPTICAL_IF_NOT_FOUND;
}

std::string LineFailure(int port) { return pc::LineFailure(port); }

void AddLineFailure(char (&text)[kAlertTextSize])
{
    const std::string failure = LineFailure(ComPort);
    if (failure.empty())
        return;
    char withFailure[kAlertTextSize];
    std::snprintf(withFailure, sizeof withFailure, "%s (%s)", text, failure.c_str());
    CopyText(text, withFailure);
}
