/*
 * Routes port reads and writes to the interrupt controller or to one of two UARTs, and puts behind
 * each UART the line its setting names. ComUart opens that line at the first use of the port,
 * whether by a register access or by a query about the line, and gives the UART the handlers for a
 * failure and for a reopening. The interrupt lock is recursive, so a line can be opened, and its
 * failure recorded, by a thread that already holds it.
 */
#include "platform/pc/IoPorts.h"

#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "platform/pc/ComPorts.h"
#include "platform/pc/HardwareLock.h"
#include "platform/pc/Interrupts.h"
#include "platform/pc/Pic.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <optional>

namespace pc {
namespace {

constexpr int kCom1Irq = 4;
constexpr int kCom2Irq = 3;

struct ComPort {
    Uart* uart;
    bool lineOpened = false;
    std::string lastReport; // each failure is told once, not again at every retry
    std::string failure;    // the failure of the line now behind the port
};

std::array<ComPort, 2>& Ports()
{
    // Never deleted, so the UARTs stay valid for threads and static destructors still running at
    // exit.
    static auto* ports = new std::array<ComPort, 2>{ComPort{new Uart(kCom1Irq), false, {}, {}},
                                                    ComPort{new Uart(kCom2Irq), false, {}, {}}};
    return *ports;
}

std::atomic<bool> failuresOnStandardError{true};
// Only the pointer is kept: the text must outlive every later report.
std::atomic<const char*> failuresProgram{nullptr};

const char* SettingName(int port) { return port == 0 ? "VXN_COM1" : "VXN_COM2"; }

void ReportLineFailure(int port, const std::string& reason)
{
    std::string setting = host::Setting(SettingName(port));
    std::string report = std::string(SettingName(port)) + "=" + setting + ": " + reason;
    {
        HardwareLock guard(InterruptMutex());
        ComPort& com = Ports()[port];
        // Recorded even when it is a repeat, since OpenConfiguredLine clears it at each retry;
        // lastReport survives the retry and keeps the repeat off standard error.
        com.failure = report;
        if (com.lastReport == report)
            return;
        com.lastReport = report;
    }
    if (!failuresOnStandardError)
        return;
    if (const char* program = failuresProgram)
        std::fprintf(stderr, "%s: %s\n", program, report.c_str());
    else
        std::fprintf(stderr, "%s\n", report.c_str());
}

// Opens the line named by the port's setting, after closing the one there. A
// line that cannot be opened, or fails later, is opened again when the driver
// next raises DTR.
void OpenConfiguredLine(int port)
{
    Uart& uart = *Ports()[port].uart;
    // The old line goes first, as the setting may name the same device again, and a device is
    // taken for one holder alone.
    uart.Attach(nullptr);
    Ports()[port].failure.clear();
    std::string setting = host::Setting(SettingName(port));
    if (setting.empty())
        return;
    std::string error;
    auto line = OpenLine(setting, uart, &error);
    if (!line) {
        uart.LineFailed(error);
        return;
    }
    uart.Attach(std::move(line));
}

} // namespace

Uart& ComUart(int port)
{
    HardwareLock guard(InterruptMutex());
    ComPort& com = Ports()[port & 1];
    if (!com.lineOpened) {
        // Set before the opening, so that a nested call on this thread does not open the line a
        // second time. The handlers too come first, to be in place if this opening fails.
        com.lineOpened = true;
        com.uart->SetLineEvents([port](const std::string& reason) { ReportLineFailure(port & 1, reason); },
                                [port] { OpenConfiguredLine(port & 1); });
        OpenConfiguredLine(port & 1);
    }
    return *com.uart;
}

// Does not open the line: empty until a first use of the port has failed.
std::string LineFailure(int port)
{
    HardwareLock guard(InterruptMutex());
    return Ports()[port & 1].failure;
}

bool ModemLinesFollowControl(int port) { return ComUart(port).ModemLinesFollowControl(); }

std::optional<uint8_t> ModemLinesBeforeLastControl(int port) { return ComUart(port).ModemLinesBeforeLastControl(); }

// Waits while the line is still measuring, and gives 0, as for a local line, when no figure comes
// within the limit. Opens the line if need be.
int LineRoundTripMs(int port)
{
    // Connecting and negotiating at their slowest, before the line fails.
    constexpr uint64_t kLongestMeasureMs = 8000;
    Uart& uart = ComUart(port);
    std::optional<int> roundTrip;
    host::WaitUntil(
        [&] {
            roundTrip = uart.LineRoundTripMs();
            return roundTrip.has_value();
        },
        host::NowMs() + kLongestMeasureMs);
    return roundTrip.value_or(0);
}

void TellLineFailuresOnStandardError(bool tell, const char* program)
{
    failuresOnStandardError = tell;
    failuresProgram = program;
}

std::unique_ptr<LineBackend> OpenLine(const std::string& setting, LineSide& side, std::string* error)
{
    const std::string rfc2217 = "rfc2217://";
    // Tested before the search for a slash below, which this form would pass as a device path.
    if (setting.compare(0, rfc2217.size(), rfc2217) == 0)
        return OpenRfc2217(setting.substr(rfc2217.size()), side, error);
    if (setting == "sim")
        return OpenSimLine("", side, error);
    if (setting.compare(0, 4, "sim:") == 0)
        return OpenSimLine(setting.substr(4), side, error);
    // Any slash makes a device path, so "ttyUSB0" alone is refused and "./ttyUSB0" is tried.
    if (setting.find('/') == std::string::npos) {
        *error = "not a line; the forms accepted: a device path (/dev/ttyUSB0), rfc2217://HOST:PORT, sim, sim:OPTIONS";
        return nullptr;
    }
    return OpenSerialDevice(setting, side, error);
}

int inp(unsigned port)
{
    // Port numbers are 16 bits wide: 103F8h reaches 3F8h. The UART then gets the offset from its
    // base, so 3FDh reads register 5 of COM1.
    port &= 0xFFFF;
    if (port == kPicCommandPort || port == kPicMaskPort)
        return ReadPic(port);
    if (port >= kCom1Base && port < kCom1Base + 8)
        return ComUart(0).Read(port - kCom1Base);
    if (port >= kCom2Base && port < kCom2Base + 8)
        return ComUart(1).Read(port - kCom2Base);
    return 0xFF;
}

int outp(unsigned port, int value)
{
    port &= 0xFFFF;
    // The device gets the low byte, the caller the whole value back: 141h writes 41h and returns
    // 141h.
    uint8_t byte = uint8_t(value);
    if (port == kPicCommandPort || port == kPicMaskPort)
        WritePic(port, byte);
    else if (port >= kCom1Base && port < kCom1Base + 8)
        ComUart(0).Write(port - kCom1Base, byte);
    else if (port >= kCom2Base && port < kCom2Base + 8)
        ComUart(1).Write(port - kCom2Base, byte);
    return value;
}

namespace test {

void ResetHardware()
{
    for (ComPort& com : Ports()) {
        com.uart->Reset();
        HardwareLock guard(InterruptMutex());
        // Makes the next ComUart read the setting afresh; with lastReport cleared, a failure told
        // before is told again.
        com.lineOpened = false;
        com.lastReport.clear();
        com.failure.clear();
    }
    pc::test::ResetPic();
    ResetVectors();
}

void AttachLine(int port, std::unique_ptr<LineBackend> line)
{
    ComPort& com = Ports()[port & 1];
    {
        HardwareLock guard(InterruptMutex());
        // Counts as opened, so that the next access does not replace this line with the configured
        // one.
        com.lineOpened = true;
    }
    com.uart->Attach(std::move(line));
}

} // namespace test
} // namespace pc
