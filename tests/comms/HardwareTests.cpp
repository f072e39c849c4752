// Start-up hardware step: equipment list, port opening, printer check and the
// RTS/CTS interface detection, with the lines named by the host settings.
#include "comms/Hardware.h"
#include "comms/Printer.h"
#include "comms/SerialPort.h"
#include "core/Configuration.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "platform/bios/Video.h"
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "platform/pc/IoPorts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

// Holds the state shared by the tests below: a virtual clock, settings cleared and written anew,
// and reset hardware. SetUp names no lines, so a test that needs some calls Start again, and that
// call replaces what SetUp left. OperatingMode and ComPort are not touched here, so a test that
// depends on them sets them itself.
class HardwareTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override
    {
        // Vector 0x0C is IRQ 4, used by COM1, and 0x0B is IRQ 3, used by COM2. The release runs
        // only while one of them still points at comisr, and before ResetHardware replaces the
        // state it works on.
        if (pc::_dos_getvect(0x0C) == comisr || pc::_dos_getvect(0x0B) == comisr)
            ReleaseSerialPortHandler();
        host::test::ClearSettings();
        pc::test::ResetHardware();
    }
    void Start(const std::string& com1 = "", const std::string& com2 = "", const std::string& lpt1 = "")
    {
        host::test::UseVirtualClock();
        host::test::ClearSettings();
        host::test::SetSetting("VXN_COM1", com1);
        host::test::SetSetting("VXN_COM2", com2);
        host::test::SetSetting("VXN_LPT1", lpt1);
        pc::test::ResetHardware();
        // These globals outlive a test, so error bits or an exit code left by one case would
        // otherwise show up in the next.
        SerialPortsFitted[0] = SerialPortsFitted[1] = 0;
        InitErrors = 0;
        DOSReturnCode = 0;
        DisplayMode = 0;
    }
};

// One row of the table: mode, lines and port number go in, the last three fields are expected
// back. In command mode a failure comes back as the result with exit code 50; in interactive mode
// the result stays 0 and InitErrors tells what went wrong.
struct StartupCase {
    const char* name;
    int mode;
    const char* com1;
    const char* com2;
    int comPort;
    int result;
    int initErrors;
    int exitCode;
};

// Failure table of the hardware step, both modes.
TEST_F(HardwareTest, InitialiseHardwareOutcomes)
{
    // Bits can add up: interactive mode with no serial port sets both INIT_NO_SERIAL_PORT and
    // INIT_PORT_NOT_FITTED. CTS stuck on gives RESULT_LINE_ERROR and 50 in command mode, but only
    // INIT_OPTICAL_IF_NOT_FOUND and exit code 0 in interactive mode.
    const StartupCase cases[] = {
        {"no serial port", COMMAND_MODE, "", "", 0, RESULT_NO_SERIAL_PORT, INIT_NO_SERIAL_PORT, 50},
        {"no serial port", INTERACTIVE_MODE, "", "", 0, 0, INIT_NO_SERIAL_PORT | INIT_PORT_NOT_FITTED, 50},
        {"COM2 not fitted", COMMAND_MODE, "sim", "", 1, RESULT_LINE_ERROR, 0, 50},
        {"COM2 not fitted", INTERACTIVE_MODE, "sim", "", 1, 0, INIT_PORT_NOT_FITTED, 50},
        {"interface on COM1", COMMAND_MODE, "sim", "", 0, 0, 0, 0},
        {"interface on COM1", INTERACTIVE_MODE, "sim", "", 0, 0, 0, 0},
        {"interface on COM2", COMMAND_MODE, "sim:cts=off", "sim", 1, 0, 0, 0},
        {"CTS stuck on", COMMAND_MODE, "sim:cts=on", "", 0, RESULT_LINE_ERROR, 0, 50},
        {"CTS stuck on", INTERACTIVE_MODE, "sim:cts=on", "", 0, 0, INIT_OPTICAL_IF_NOT_FOUND, 0},
        {"CTS stuck off", COMMAND_MODE, "sim:cts=off", "", 0, RESULT_LINE_ERROR, 0, 50},
        {"CTS stuck off", INTERACTIVE_MODE, "sim:cts=off", "", 0, 0, INIT_OPTICAL_IF_NOT_FOUND, 0},
        {"line that cannot be opened", COMMAND_MODE, "sim:no-such-option", "", 0, RESULT_LINE_ERROR, 0, 50},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.mode == COMMAND_MODE ? ", command mode" : ", interactive"));
        // The framework runs SetUp and TearDown once for the whole table, so each case repeats
        // them by hand; a handler the case before installed is released first.
        TearDown();
        Start(c.com1, c.com2);
        OperatingMode = c.mode;
        ComPort = c.comPort;
        EXPECT_EQ(InitialiseHardware(), c.result);
        EXPECT_EQ(InitErrors, c.initErrors);
        EXPECT_EQ(DOSReturnCode, c.exitCode);
    }
}

TEST_F(HardwareTest, PortNotFittedLeavesTheUartAlone)
{
    Start("sim");
    OperatingMode = INTERACTIVE_MODE;
    ComPort = 1;
    InitialiseHardware();
    // 0x2F8 is the base of COM2: offset 4 is modem control, offset 3 line control, where 0x03
    // means eight data bits, no parity and one stop bit.
    EXPECT_EQ(pc::inp(0x2F8 + 4), 0x00) << "COM2 modem control untouched";
    EXPECT_EQ(pc::inp(0x2F8 + 3), 0x03) << "COM2 line control as at power-on";
    EXPECT_NE(pc::_dos_getvect(0x0B), comisr);
}

// Found: RTS stays on and the other modem control bits keep their values.
TEST_F(HardwareTest, DetectionLeavesRtsOn)
{
    Start("sim");
    OperatingMode = COMMAND_MODE;
    ComPort = 0;
    ASSERT_EQ(GetHardwareConfiguration(), 0);
    ASSERT_EQ(InitialiseSerialPort(0), 0);
    // Read after the port is open, so that the difference covers the detection alone.
    uint64_t start = host::NowMs();
    EXPECT_EQ(LookForOpticalInterface(0), 0);
    EXPECT_EQ(host::NowMs() - start, 200u) << "two 100 ms waits";
    // 0x0B is DTR (0x01), RTS (0x02) and OUT2 (0x08); on a PC, OUT2 lets the UART's interrupt
    // through.
    EXPECT_EQ(pc::inp(0x3F8 + 4), 0x0B);
}

// The port change releases the old port first, which may never have been
// opened (not fitted at start-up): that release must not empty the vector, or
// the new port saves an empty vector and is never released at exit.
TEST_F(HardwareTest, ReleaseOfAPortNeverOpenedLeavesItAlone)
{
    Start("sim");
    OperatingMode = INTERACTIVE_MODE;
    // A null saved handler stands for a port that was never opened.
    OldSerialPortHandler = nullptr;
    const pc::InterruptHandler biosHandler = pc::_dos_getvect(0x0C);
    ReleaseSerialPortHandler();
    EXPECT_EQ(pc::_dos_getvect(0x0C), biosHandler);
    // Port 0x21 is the interrupt controller's mask; bit 4 set keeps IRQ 4, the COM1 interrupt,
    // masked.
    EXPECT_EQ(pc::inp(0x21) & 0x10, 0x10);
    ComPort = 0;
    ASSERT_EQ(GetHardwareConfiguration(), 0);
    ASSERT_EQ(InitialiseSerialPort(0), 0);
    // The open has saved the BIOS handler, so a later release has a real vector to put back.
    EXPECT_EQ(OldSerialPortHandler, biosHandler);
}

TEST_F(HardwareTest, ScreenModeOnlyInInteractiveModeAndWhenConfigured)
{
    struct Case {
        int mode, displayMode, expectedVideoMode;
    } cases[] = {{INTERACTIVE_MODE, 7, 7}, {INTERACTIVE_MODE, 0, 3}, {COMMAND_MODE, 7, 3}};
    for (const Case& c : cases) {
        // Without this the mode 7 set by the first case would still be there for the second, which
        // expects 3.
        bios::test::ResetVideo();
        OperatingMode = c.mode;
        DisplayMode = c.displayMode;
        EXPECT_EQ(SetScreenMode(), 0);
        EXPECT_EQ(bios::GetVideoMode(), c.expectedVideoMode) << "mode " << c.mode << " DisplayMode " << c.displayMode;
    }
}

TEST_F(HardwareTest, ParallelPortCheck)
{
    struct Case {
        int mode;
        const char* lpt1;
        int result;
    } cases[] = {
        {INTERACTIVE_MODE, "", 0},                                                 // not fitted: nothing to check
        {INTERACTIVE_MODE, "/nonexistent-dir/printer", WARNING_PRINTER_NOT_READY}, // offline
        {COMMAND_MODE, "/nonexistent-dir/printer", 0},
    };
    for (const Case& c : cases) {
        // The same unusable path gives a warning in interactive mode and 0 in command mode, where
        // the printer is reported only once printing starts.
        Start("sim", "", c.lpt1);
        OperatingMode = c.mode;
        ASSERT_EQ(GetHardwareConfiguration(), 0);
        EXPECT_EQ(InitialiseParallelPort(), c.result) << c.lpt1;
    }
}

// An offline printer: status class 3, one warning; in command mode the warning
// answers "abandon", so printing gives up before the first character.
TEST_F(HardwareTest, PrinterOfflineAbandonsInCommandMode)
{
    Start("", "", "/nonexistent-dir/printer");
    OperatingMode = COMMAND_MODE;
    EXPECT_EQ(PrinterStatus(), 3);
    // The raw status byte behind class 3: 0x08 is the I/O error bit of the BIOS printer status.
    EXPECT_EQ(StatusOfPrinter, 0x08u);
    // Static, so that a lambda without captures can count in it; set to 0 again below because a
    // static is initialised only once per process.
    static int pumped = 0;
    pumped = 0;
    EXPECT_EQ(SendStringToPrinter("text", 4, [](int) { return ++pumped, -1; }), -1);
    EXPECT_EQ(pumped, 0);
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
}

TEST_F(HardwareTest, PrinterPumpedEveryTenCharacters)
{
    // The random part keeps test runs that share a temporary directory from writing to the same
    // file.
    std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                                 ("vxnprint-" + std::to_string(std::random_device{}()));
    Start("", "", path.string());
    OperatingMode = COMMAND_MODE;
    // Start does not reset this count, and a leftover would shift the points at which the callback
    // runs.
    PrinterCharCount = 0;
    static int pumped = 0;
    pumped = 0;
    EXPECT_EQ(SendStringToPrinter("0123456789012345678901234", 25, [](int) { return ++pumped, -1; }), 0);
    // 25 characters call it after the 10th and the 20th; the 5 left over stay in PrinterCharCount.
    // Its -1 lets printing go on.
    EXPECT_EQ(pumped, 2);
    EXPECT_EQ(PrinterCharCount, 5);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace
