// Printer status classes and the busy wait, with printer 0 held in a status by
// the BIOS printer's test hook; the printer behind it is a file in a fresh
// directory (ready).
#include "comms/Hardware.h"
#include "comms/Printer.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "platform/bios/Printer.h"
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::test::UseVirtualClock();
        directory_ = std::filesystem::path(::testing::TempDir()) /
                     ("vxnprinter-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(directory_);
        host::test::ClearSettings();
        host::test::SetSetting("VXN_LPT1", Output().string());
        OperatingMode = COMMAND_MODE;
        DOSReturnCode = 0;
        PrinterCharCount = 0;
    }
    void TearDown() override
    {
        bios::test::ClearPrinterStatus();
        host::test::ClearSettings();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    std::filesystem::path Output() const { return directory_ / "printer"; }
    std::filesystem::path directory_;
};

// Status read AND B9h; a busy printer is polled every millisecond for up to
// 2000 reads, anything but ready then waits a second more before the class is
// taken from one last read.
TEST_F(PrinterTest, StatusClassesAndWaits)
{
    constexpr uint64_t kAlways = host::kForever;
    struct Case {
        const char* name;
        unsigned status;
        uint64_t heldForMs;
        int result;
        unsigned statusOfPrinter;
        uint64_t elapsedMs;
    } cases[] = {
        {"ready", 0x90, kAlways, 0, 0x90, 0},
        {"ready with acknowledge, unmasked bits", 0xD6, kAlways, 0, 0x90, 0},
        {"I/O error", 0x18, kAlways, 1, 0x18, 1000},
        {"out of paper", 0x38, kAlways, 2, 0x38, 1000},
        {"offline", 0x08, kAlways, 3, 0x08, 1000},
        {"busy for the whole wait", 0x10, kAlways, 4, 0x10, 3000},
        {"time-out", 0x01, kAlways, 4, 0x01, 1000},
        {"busy with time-out is not busy", 0x11, kAlways, 4, 0x11, 1000},
        {"busy, then ready within the polls", 0x10, 500, 0, 0x90, 500},
        {"busy, ready on the last poll", 0x10, 1999, 0, 0x90, 1999},
        {"busy past the polls, ready after the extra second", 0x10, 2500, 0, 0x90, 3000},
        {"out of paper, then loaded within the second", 0x38, 400, 0, 0x90, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t start = host::NowMs();
        bios::test::SetPrinterStatus(c.status, c.heldForMs == kAlways ? kAlways : start + c.heldForMs);
        EXPECT_EQ(PrinterStatus(), c.result);
        EXPECT_EQ(StatusOfPrinter, c.statusOfPrinter);
        EXPECT_EQ(host::NowMs() - start, c.elapsedMs);
        bios::test::ClearPrinterStatus();
    }
}

// Initialise, two seconds, then the status.
TEST_F(PrinterTest, ResetWaitsBeforeTheStatus)
{
    uint64_t start = host::NowMs();
    bios::test::SetPrinterStatus(0x38, start + 1500);
    EXPECT_EQ(ResetPrinter(), 0) << "the paper was loaded during the two seconds";
    EXPECT_EQ(host::NowMs() - start, 2000u);
}

// In command mode every warning answers "abandon": nothing is printed and the
// run ends with warnings issued.
TEST_F(PrinterTest, ProblemAbandonsPrintingInCommandMode)
{
    for (unsigned status : {0x10u, 0x18u, 0x38u, 0x08u}) {
        SCOPED_TRACE(status);
        DOSReturnCode = 0;
        bios::test::SetPrinterStatus(status);
        EXPECT_EQ(CheckPrinter(), -1);
        EXPECT_EQ(SendStringToPrinter("AB", 2, [](int) { return 0; }), -1);
        EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
        EXPECT_FALSE(std::filesystem::exists(Output())) << "nothing printed";
    }
    bios::test::ClearPrinterStatus();
    EXPECT_EQ(CheckPrinter(), 0);
    EXPECT_EQ(SendStringToPrinter("AB", 2, [](int) { return 0; }), 0);
    std::ifstream printed(Output(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(printed), {}), "AB");
}

// A problem warning that cannot be shown (its message missing: no database
// here) gives up rather than retrying for ever.
TEST_F(PrinterTest, UnshownWarningGivesUp)
{
    OperatingMode = INTERACTIVE_MODE;
    bios::test::SetPrinterStatus(0x38);
    EXPECT_EQ(CheckPrinter(), -1);
    EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE);
}

// The start-up check of the printer port: out of paper and a selected
// printer with an I/O error count as ready; a status with I/O error otherwise
// is a warning, and the second read comes half a second after initialising.
TEST_F(PrinterTest, StartupCheckOfTheParallelPort)
{
    struct Case {
        unsigned status;
        int result;
        uint64_t elapsedMs;
    } cases[] = {
        {0x90, 0, 0},
        {0x38, 0, 0},
        {0x18, 0, 0},
        {0x08, WARNING_PRINTER_NOT_READY, 500},
        {0x28, WARNING_PRINTER_NOT_READY, 500},
        {0x10, 0, 500},
        {0x01, 0, 500},
    };
    OperatingMode = INTERACTIVE_MODE;
    ParallelPortFitted = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        uint64_t start = host::NowMs();
        bios::test::SetPrinterStatus(c.status);
        EXPECT_EQ(InitialiseParallelPort(), c.result);
        EXPECT_EQ(host::NowMs() - start, c.elapsedMs);
    }
    bios::test::SetPrinterStatus(0x08, host::NowMs() + 300);
    EXPECT_EQ(InitialiseParallelPort(), 0) << "ready again when read after the half second";
}

} // namespace
