/*
 * Checks the file layer that the station uses on DOS paths: whole-file and record transfers, the
 * decision whether to retry after a critical error, and the start-up checks in VerifyFiles. The
 * fixture installs CriticalErrorHandler, so a simulated drive fault passes through it into
 * CriticalErrorValue, where RetRoutineErrorCode picks it up. Functions report through both a
 * return value and DOSReturnCode. VerifyFiles depends on globals set beforehand, namely the log
 * directory, LoggingEnabled, the operating mode and the command.
 */
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/Configuration.h"
#include "core/FileAccess.h"
#include "core/MessageFormat.h"
#include "core/Station.h"
#include "platform/dos/CriticalError.h"
#include "platform/dos/DosMemory.h"
#include "platform/host/DriveMap.h"
#include "platform/host/Settings.h"
#include "tests/support/StationFixture.h"

namespace {

// Without the handler set here, a drive fault would not reach CriticalErrorValue, on which the
// retry decision rests.
class FileAccessTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        dos::_harderr(CriticalErrorHandler);
    }
};

TEST_F(FileAccessTest, ReadFileInTextModeDropsCarriageReturns)
{
    WriteHostFile("LINES.TXT", std::string("one\r\ntwo\r\nthree\r\n"));
    char* buffer = nullptr;
    long length = 0;
    ASSERT_EQ(ReadFile("C:\\LINES.TXT", &buffer, &length, dos::O_TEXT), 0);
    // The file has 5 + 5 + 7 = 17 bytes. Text mode drops one carriage return per line, and the
    // length reported is the 14 bytes left in the buffer, not the file size.
    EXPECT_EQ(length, 17 - 3);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(length)), "one\ntwo\nthree\n");
    // ReadFile allocates the buffer and the caller releases it with farfree.
    dos::farfree(buffer);
}

TEST_F(FileAccessTest, WholeFileRoundTripInBinaryMode)
{
    // A line feed, a lone carriage return and a zero byte would show up any text translation or
    // string handling on the way.
    const char data[] = {'a', '\n', '\r', 0, 'z'};
    ASSERT_EQ(WriteFile("C:\\DATA.BIN", data, sizeof data, dos::O_BINARY), 0);
    EXPECT_EQ(ReadHostFile("DATA.BIN").size(), sizeof data);
    char* buffer = nullptr;
    long length = 0;
    // The lower-case name must reach the file written as DATA.BIN, since DOS names ignore case.
    ASSERT_EQ(ReadFile("C:\\data.bin", &buffer, &length, dos::O_BINARY), 0);
    ASSERT_EQ(length, static_cast<long>(sizeof data));
    EXPECT_EQ(std::memcmp(buffer, data, sizeof data), 0);
    dos::farfree(buffer);
}

TEST_F(FileAccessTest, ReadFileFailures)
{
    char* buffer = nullptr;
    long length = 0;
    EXPECT_EQ(ReadFile("C:\\MISSING.TXT", &buffer, &length, dos::O_TEXT), RESULT_FILE_IO);
    EXPECT_EQ(DOSReturnCode, FILE_IO_ERROR);

    ResetCoreGlobals();
    WriteHostFile("SMALL.TXT", std::string("abc"));
    // With 0 the very next allocation fails; -1 turns the simulated failure off again.
    dos::test::FailAllocationsAfter(0);
    EXPECT_EQ(ReadFile("C:\\SMALL.TXT", &buffer, &length, dos::O_TEXT), RESULT_NO_MEMORY);
    dos::test::FailAllocationsAfter(-1);
    EXPECT_EQ(DOSReturnCode, INTERNAL_FAILURE);
}

// WriteRecords adds to the end of an existing file. Records are numbered from 1, so with two
// 4-byte records number 2 is BBBB and number 3 lies past the end.
TEST_F(FileAccessTest, RecordsAppendAndReadBack)
{
    const char first[] = "AAAA", second[] = "BBBB";
    ASSERT_EQ(WriteRecords("C:\\REC.DAT", first, 4, 1), 0);
    ASSERT_EQ(WriteRecords("C:\\REC.DAT", second, 4, 1), 0);
    // The fifth byte stays zero and ends the string, because the records carry no terminator.
    char record[5] = {};
    ASSERT_EQ(ReadRecords("C:\\REC.DAT", record, 4, 2, 1), 0);
    EXPECT_STREQ(record, "BBBB");
    EXPECT_EQ(ReadRecords("C:\\REC.DAT", record, 4, 3, 1), RESULT_FILE_IO);
}

TEST_F(FileAccessTest, CommandModeNeverRetriesACriticalError)
{
    OperatingMode = COMMAND_MODE;
    host::test::MapDrive('A', HostPath("FLOPPY").string());
    MakeHostDirectory("FLOPPY");
    dos::test::SetDriveFault('A', dos::kDriveNotReady);
    EXPECT_EQ(fopenAlias("A:\\FILE.DAT", "rb"), nullptr);
    EXPECT_EQ(CriticalErrorValue, -1); // consumed by the retry decision
    EXPECT_EQ(DOSReturnCode, 0);
    // A search on the faulty drive has its own result, which sets it apart from a search that
    // merely finds nothing.
    dos::find_t found;
    EXPECT_EQ(findfirstAlias("A:\\*.*", &found, dos::_A_NORMAL), RESULT_SEARCH_CRITICAL_ERROR);
}

// A return of 1 means give up. CriticalErrorValue is -1 when no critical error is pending, and the
// decision puts it back to -1 so that the same error is not counted twice.
TEST_F(FileAccessTest, RetryDecision)
{
    // Not a critical error: give up at once.
    EXPECT_EQ(RetRoutineErrorCode(), 1);
    // A critical error before the messages are loaded: no question, give up.
    CriticalErrorValue = dos::kDriveNotReady;
    EXPECT_EQ(RetRoutineErrorCode(), 1);
    EXPECT_EQ(CriticalErrorValue, -1);
    // A code without a message: give up without asking.
    CriticalErrorValue = 3;
    EXPECT_EQ(RetRoutineErrorCode(), 1);
}

TEST_F(FileAccessTest, VerifyFilesCreatesAnEmptyLog)
{
    MakeHostDirectory("LOG");
    CopyText(LogFileDirectory, "C:\\LOG\\");
    LoggingEnabled = 1;
    EXPECT_EQ(VerifyFiles(), 0);
    EXPECT_TRUE(std::filesystem::exists(HostPath("LOG/VXN48.LOG")));
    EXPECT_EQ(LogCount, 0);

    // Log entries are 73 bytes long. This file has 156 bytes, which is two whole entries and a
    // rest of 10 that is not counted.
    WriteHostFile("LOG/VXN48.LOG", std::string(73 * 2 + 10, 'x'));
    EXPECT_EQ(VerifyFiles(), 0);
    EXPECT_EQ(LogCount, 2);
}

// A log that cannot be created is no reason to stop: VerifyFiles still returns 0 and the exit code
// warns in both modes. The InitErrors flag is set in interactive mode only.
TEST_F(FileAccessTest, VerifyFilesSwitchesLoggingOffWhenTheLogCannotBeCreated)
{
    host::test::MapDrive('A', HostPath("FLOPPY").string());
    MakeHostDirectory("FLOPPY");
    dos::test::SetDriveFault('A', dos::kWriteProtected);
    CopyText(LogFileDirectory, "A:\\");
    for (int mode : {INTERACTIVE_MODE, COMMAND_MODE}) {
        ResetCoreGlobals();
        // Set again on each turn, as the reset before it clears the globals.
        CopyText(LogFileDirectory, "A:\\");
        LoggingEnabled = 1;
        OperatingMode = mode;
        EXPECT_EQ(VerifyFiles(), 0);
        EXPECT_EQ(LoggingEnabled, 0);
        EXPECT_EQ(InitErrors, mode == INTERACTIVE_MODE ? INIT_LOG_NOT_CREATED : 0);
        EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
    }
}

// A log that is a FIFO or a directory, or that a hard link also reaches, is
// not used: logging is off, told as for a log that cannot be created; the
// host setting lets a hard-linked log be written.
TEST_F(FileAccessTest, VerifyFilesRefusesALogThatIsNoPlainFileOfItsOwn)
{
    // The make function puts the unusual log in place. An assertion inside it returns from that
    // function only, not from the test.
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& log);
        bool linksAllowed;
        bool logging;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::filesystem::path& log) { ASSERT_EQ(::mkfifo(log.c_str(), 0666), 0); }, false, false},
        {"a directory", [](const std::filesystem::path& log) { std::filesystem::create_directory(log); }, false, false},
        {"a hard link",
         [](const std::filesystem::path& log) {
             std::filesystem::create_hard_link(log.parent_path() / "OUTSIDE", log);
         },
         false, false},
        {"an allowed hard link",
         [](const std::filesystem::path& log) {
             std::filesystem::create_hard_link(log.parent_path() / "OUTSIDE", log);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCoreGlobals();
        // Removes what the case before left under the log's name. The directory and OUTSIDE must
        // exist again before make runs, because the hard links point to OUTSIDE.
        std::filesystem::remove_all(HostPath("LOG"));
        MakeHostDirectory("LOG");
        WriteHostFile("LOG/OUTSIDE", std::string(73, 'x'));
        c.make(HostPath("LOG/VXN48.LOG"));
        host::test::SetSetting(kLogHardLinksSetting, c.linksAllowed ? "1" : "");
        CopyText(LogFileDirectory, "C:\\LOG\\");
        LoggingEnabled = 1;
        OperatingMode = COMMAND_MODE;
        EXPECT_EQ(VerifyFiles(), 0);
        EXPECT_EQ(LoggingEnabled, c.logging ? 1 : 0);
        EXPECT_EQ(DOSReturnCode, c.logging ? SUCCESSFUL_COMPLETION : SUCCESSFUL_BUT_WARNINGS_ISSUED);
    }
    // Leaves the setting empty, the state in which hard links are refused.
    host::test::SetSetting(kLogHardLinksSetting, "");
}

TEST_F(FileAccessTest, MissingInputFileOverridesAnEarlierWarning)
{
    OperatingMode = COMMAND_MODE;
    DOSReturnCode = SUCCESSFUL_BUT_WARNINGS_ISSUED;
    for (int command : {CMD_PROGRAM, CMD_RDVERIFY}) {
        ProgrammerCommand = command;
        // Set on every turn, because the failed check of the turn before has replaced it.
        DOSReturnCode = SUCCESSFUL_BUT_WARNINGS_ISSUED;
        EXPECT_EQ(VerifyFiles(), RESULT_INPUT_FILE_NOT_FOUND);
        EXPECT_EQ(DOSReturnCode, INPUT_FILE_NOT_FOUND);
    }
    // Reading a device needs no input file, so the same missing file is no error for this command.
    ProgrammerCommand = CMD_READ;
    DOSReturnCode = 0;
    EXPECT_EQ(VerifyFiles(), 0);
    ProgrammerCommand = CMD_PROGRAM;
    WriteHostFile("INFILE.DAT", std::string("x"));
    EXPECT_EQ(VerifyFiles(), 0);
}

} // namespace
