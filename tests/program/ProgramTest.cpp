/*
 * Checks how the program settles its exit code and when it prompts the operator. Reports, command
 * dispatch and the start-up gate share the global DOSReturnCode, so tests set or clear it before a
 * call and read it afterwards. OperatingMode selects the silent path or the one that prompts and
 * waits for a key. Keys are queued before the call that consumes them, ExitStatusOf turns a
 * program exit into a value the test can compare, and the screen text shows what the operator was
 * told.
 */
#include <string>
#include <thread>

#include "comms/SerialPort.h"
#include "core/FileAccess.h"
#include "core/Reporting.h"
#include "database/Database.h"
#include "database/DatabaseReading.h"
#include "platform/bios/Console.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/KeyDecoder.h"
#include "platform/bios/Keyboard.h"
#include "platform/pc/Interrupts.h"
#include "program/Program.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/StationFixture.h"

namespace {

class ProgramTest : public StationFixture {};

// Joins the rows with a line break after each, so a search matches text only where it stands
// within one row; a message wrapped onto the next row would not be found.
std::string Screen()
{
    std::string text;
    for (int row = 0; row < bios::kScreenRows; ++row)
        text += std::string(bios::test::ScreenRowText(row)) + "\n";
    return text;
}

TEST_F(ProgramTest, ExitCodeRule)
{
    struct {
        std::initializer_list<int> recorded;
        int result;
    } cases[] = {
        {{1}, 1},
        {{1, 26}, 26},  // an error replaces a warning
        {{26, 1}, 26},  // a warning never hides an error
        {{23, 26}, 23}, // the first error wins
        {{1, 1, 51, 70}, 51},
    };
    for (const auto& c : cases) {
        // The code outlives a case, and an error left from the previous one would win over
        // whatever this one records. The last case runs 0, 1, 1, 51, 51: the 70 comes too late.
        DOSReturnCode = 0;
        for (int code : c.recorded)
            RecordExitCode(code);
        EXPECT_EQ(DOSReturnCode, c.result);
    }
}

TEST_F(ProgramTest, CommandModeReportsOnlyRecordExitCodes)
{
    OperatingMode = COMMAND_MODE;
    EXPECT_EQ(ReportWarning(123, 1), 0);
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
    ReportError(124, PAGER_NOT_RESPONDING);
    ReportErrorString("text", DATA_ITEM_MISMATCH);
    // The warning's 1 gives way to the first error, and the DATA_ITEM_MISMATCH reported after it
    // changes nothing.
    EXPECT_EQ(DOSReturnCode, PAGER_NOT_RESPONDING);
    EXPECT_EQ(ReportWarningString("text", 1), 0); // not confirmed
    EXPECT_EQ(Screen().find("text"), std::string::npos);
}

TEST_F(ProgramTest, UnknownCommandsRecordInternalFailure)
{
    for (int command : {0, 15, 16, -3}) {
        DOSReturnCode = 0;
        EXPECT_EQ(CommandProcessing(command), RESULT_UNKNOWN_COMMAND);
        EXPECT_EQ(DOSReturnCode, INTERNAL_FAILURE);
    }
}

TEST_F(ProgramTest, StartUpGate)
{
    OperatingMode = COMMAND_MODE;
    // -1 means that CheckError returned and the run goes on; otherwise the value is the exit
    // status.
    EXPECT_EQ(ExitStatusOf([] { CheckError(-5008); }), -1);
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
    EXPECT_EQ(ExitStatusOf([] { CheckError(0); }), -1);
    // The exit status is the code already recorded, not one derived from the -1004 passed in.
    DOSReturnCode = CONFIGURATION_FILE_NOT_FOUND;
    EXPECT_EQ(ExitStatusOf([] { CheckError(-1004); }), CONFIGURATION_FILE_NOT_FOUND);
    EXPECT_EQ(Screen().find("SPACE"), std::string::npos);

    // Interactive: the literal prompt (no database yet), then a wait for SPACE.
    OperatingMode = INTERACTIVE_MODE;
    DOSReturnCode = FILE_IO_ERROR;
    // The wait must discard a and b and end on the space; the empty queue below shows that all
    // three were taken.
    bios::test::PushKeys("ab ");
    EXPECT_EQ(ExitStatusOf([] { CheckError(-1005); }), FILE_IO_ERROR);
    EXPECT_NE(Screen().find("Press SPACE to exit the program"), std::string::npos);
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
}

// Every warning, the serial line condition -5000 included, passes the gate
// with exit code 1 in command mode; the first error below them ends the run.
TEST_F(ProgramTest, StartUpGateTakesEveryWarningAsAWarning)
{
    OperatingMode = COMMAND_MODE;
    for (int warning : {WARNING_SERIAL_LINE_CONDITION, WARNING_PRINTER_NOT_READY, WARNING_RANGE_CHECK_DIGITS}) {
        DOSReturnCode = 0;
        EXPECT_EQ(ExitStatusOf([&] { CheckError(warning); }), -1) << warning;
        EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED) << warning;
    }
    DOSReturnCode = FILE_IO_ERROR;
    // Warnings end at -5000, so -4999 is the nearest value that counts as an error.
    EXPECT_EQ(ExitStatusOf([] { CheckError(WARNING_SERIAL_LINE_CONDITION + 1); }), FILE_IO_ERROR);
}

TEST_F(ProgramTest, StartUpGateFallsBackToTheLiteralPromptWithoutMessage9)
{
    struct {
        int texts; // messages 0 to texts - 1 in the database
        const char* shown;
    } cases[] = {
        {10, "text 9"},
        {9, "Press SPACE to exit the program"},
    };
    for (const auto& c : cases) {
        vxndb::Database database = fixture::SmallDatabase();
        // Nine texts are numbers 0 to 8, which leaves message 9 out.
        database.messages.resize(static_cast<size_t>(c.texts));
        std::string error;
        ASSERT_TRUE(vxndb::WriteDatabaseFiles(database, root_.string(), &error)) << error;
        ReleaseDatabaseTables();
        ResetCoreGlobals();
        // Set after ResetCoreGlobals, so that the reset cannot undo it.
        OperatingMode = COMMAND_MODE; // load without the start-up screen
        ASSERT_EQ(InitialiseDatabase(), 0);
        OperatingMode = INTERACTIVE_MODE;
        bios::test::UseHeadlessScreen();
        DOSReturnCode = INTERNAL_FAILURE;
        bios::test::PushKeys(" ");
        EXPECT_EQ(ExitStatusOf([] { CheckError(RESULT_UI_NOT_STARTED); }), INTERNAL_FAILURE);
        EXPECT_NE(Screen().find(c.shown), std::string::npos) << c.texts << " texts";
        EXPECT_EQ(Screen().find("UNKNOWN MESSAGE"), std::string::npos) << c.texts << " texts";
    }
}

TEST_F(ProgramTest, CriticalErrorHandlerStoresTheCodeAndFailsTheCall)
{
    // Of 0x0302 only the low byte, 2, is kept as the error value; the returned 3 tells DOS to fail
    // the call.
    EXPECT_EQ(CriticalErrorHandler(0x1A00, 0x0302, nullptr), 3);
    EXPECT_EQ(CriticalErrorValue, 2);
}

// The terminal's reader thread plays the print-screen interrupt while the main
// line polls and clears the flag (a race the thread sanitizer reports).
TEST_F(ProgramTest, PrintScreenTrapSetsTheFlagFromAnotherThread)
{
    pc::_dos_setvect(0x05, PrintScreenTrap);
    std::thread terminal([] { bios::test::PushKey(KEY_F12); });
    // The value is not checked, since the read may fall before or after the trap sets the flag;
    // only after the join is 1 certain.
    [[maybe_unused]] int polled = PrintScreenFlag; // the main line polls meanwhile
    terminal.join();
    pc::_dos_setvect(0x05, nullptr);
    EXPECT_EQ(PrintScreenFlag, 1);
    EXPECT_TRUE(bios::test::KeyQueueEmpty()); // F12 yields no key
}

TEST_F(ProgramTest, CommandModeWithoutConfigurationEndsWith24Silently)
{
    char program[] = "VXNTOOL";
    char read[] = "READ";
    char* argv[] = {program, read, nullptr};
    EXPECT_EQ(ExitStatusOf([&] { RunProgrammer(2, argv); }), CONFIGURATION_FILE_NOT_FOUND);
    // Nothing but blanks and the row breaks added by Screen: the run left no text.
    EXPECT_EQ(Screen().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(ProgramTest, InteractiveWithoutConfigurationExplainsWaitsAndEndsWith24)
{
    char program[] = "VXNTOOL";
    char* argv[] = {program, nullptr};
    bios::test::PushKeys(" ");
    EXPECT_EQ(ExitStatusOf([&] { RunProgrammer(1, argv); }), CONFIGURATION_FILE_NOT_FOUND);
    EXPECT_NE(Screen().find("Error - Cannot find configuration data file. Unable to continue"), std::string::npos);
}

} // namespace
