// Writes that survive the process being killed at any point: the output data
// file, the port byte of CONFIG.VXN and the log append are each run in a child
// process killed at every step of the write in turn (the host writes,
// commits, closes and renames), and every file is checked afterwards. Two
// processes appending to one log lose no record.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/Configuration.h"
#include "core/FileAccess.h"
#include "files/ActivityLog.h"
#include "files/DataFiles.h"
#include "platform/dos/DosFile.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/DataFileFixture.h"

namespace {

// Tests reach the same file on the host as VXN48/OUTFILE.DAT, and its temporary as OUTFILE.$$$
// beside it, so these names must change together.
constexpr const char* kOutPath = "C:\\VXN48\\OUTFILE.DAT";

class DurableWritesTest : public DataFileTest {
protected:
    // Runs write() in a child killed at step 1, 2, ... until a child finishes;
    // check(finished) after each. Returns the number of steps killed at.
    int KillAtEveryStep(const std::function<void()>& prepare, const std::function<int()>& write,
                        const std::function<void(bool finished)>& check)
    {
        // The bound keeps a write that never completes from looping forever; reaching it counts as
        // a failure.
        for (int step = 1; step < 64; ++step) {
            prepare();
            // The child gets a copy of the item values and settings as prepare() left them. What
            // it changes in memory is lost with it, so only the files carry over to the parent.
            pid_t child = fork();
            if (child == 0) {
                dos::test::KillAtFileStep(step);
                // _exit ends the child without running the parent's exit handlers or the rest of
                // the test a second time.
                _exit(write() >= 0 ? 0 : 1);
            }
            int status = 0;
            waitpid(child, &status, 0);
            // Only SIGKILL counts as the planned kill. A crash by another signal, or an exit
            // status other than 0, is reported as a failed write.
            bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            if (!killed) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write failed at step " << step;
            }
            check(!killed);
            // A child that finishes at step 5 means that steps 1 to 4 were killed, hence step - 1.
            // A failure ends the loop too, which leaves the files of the failing step in place.
            if (::testing::Test::HasFailure() || !killed)
                return step - 1;
        }
        ADD_FAILURE() << "the write never finished";
        return 0;
    }

    std::vector<uint8_t> AsciiFileOfSerial(uint32_t serial)
    {
        SetWord(102, serial);
        EXPECT_EQ(WriteASCIIDataFile(READ_WRITE_DATA_SET, kOutPath), 0);
        return ReadHostFile("VXN48/OUTFILE.DAT");
    }
};

TEST_F(DurableWritesTest, OutputDataFileIsTheOldOrTheNewOneWithItsAttributes)
{
    std::vector<uint8_t> before = AsciiFileOfSerial(111);
    std::vector<uint8_t> after = AsciiFileOfSerial(222);
    // With equal contents the old file could not be told from the new one, and the checks below
    // would prove nothing.
    ASSERT_NE(before, after);
    int steps = KillAtEveryStep(
        [&] {
            // A killed child can leave its temporary behind; each run has to start without it.
            std::filesystem::remove(HostPath("VXN48/OUTFILE.$$$"));
            dos::_dos_setfileattr(kOutPath, dos::_A_NORMAL);
            WriteHostFile("VXN48/OUTFILE.DAT", before);
            // The old file is hidden before each run, so the check can tell whether the
            // replacement takes over the attribute.
            dos::_dos_setfileattr(kOutPath, dos::_A_HIDDEN);
            SetWord(102, 222);
        },
        [] { return WriteASCIIDataFile(READ_WRITE_DATA_SET, kOutPath); },
        [&](bool finished) {
            std::vector<uint8_t> now = ReadHostFile("VXN48/OUTFILE.DAT");
            // A killed run may already show the new contents if the kill came late enough, but a
            // finished run must show them.
            EXPECT_TRUE(now == after || (!finished && now == before)) << "torn or empty";
            unsigned attributes = 0;
            EXPECT_EQ(dos::_dos_getfileattr(kOutPath, &attributes), 0u);
            EXPECT_EQ(attributes & (dos::_A_HIDDEN | dos::_A_RDONLY), dos::_A_HIDDEN);
            // A temporary is tolerated after a kill, but not after a completed write.
            if (finished) {
                EXPECT_FALSE(std::filesystem::exists(HostPath("VXN48/OUTFILE.$$$")));
            }
        });
    // Guards against a test that passes without having interrupted anything.
    EXPECT_GE(steps, 3);
}

TEST_F(DurableWritesTest, ConfigurationPortByteIsTheOldOrTheNewOne)
{
    std::vector<uint8_t> config(271, 0);
    config[0] = 26;
    config[1] = 3;
    // The port is the last byte, at offset 270. It starts as 1 and the update sets it to 0, so the
    // two states are distinct.
    config[270] = 1;
    std::strcpy(ConfigFilePath, "C:\\VXN48\\CONFIG.VXN");
    int steps = KillAtEveryStep(
        [&] {
            // The previous run left the file read-only, so the attributes are cleared before it is
            // rewritten and then set again for the update under test.
            dos::_dos_setfileattr(ConfigFilePath, dos::_A_NORMAL);
            WriteHostFile("VXN48/CONFIG.VXN", config);
            dos::_dos_setfileattr(ConfigFilePath, dos::_A_RDONLY | dos::_A_HIDDEN);
        },
        [] { return UpdatePortInConfigFile(0); },
        [&](bool finished) {
            std::vector<uint8_t> now = ReadHostFile("VXN48/CONFIG.VXN");
            // Leaving the check here on a wrong size keeps the access to now[270] within bounds.
            ASSERT_EQ(now.size(), 271u);
            EXPECT_TRUE(std::equal(now.begin(), now.end() - 1, config.begin()));
            EXPECT_TRUE(now[270] == 0 || (!finished && now[270] == 1));
        });
    EXPECT_GE(steps, 2);
}

TEST_F(DurableWritesTest, LogAppendKeepsEveryRecordWhole)
{
    LoggingEnabled = 1;
    WriteHostFile("VXN48.LOG", std::vector<uint8_t>{});
    ASSERT_EQ(LogData(), 0);
    ASSERT_EQ(LogData(), 0);
    // Two complete records form the starting log, which every run must keep unchanged at the
    // front.
    std::vector<uint8_t> records = ReadHostFile("VXN48.LOG");
    int steps = KillAtEveryStep(
        [&] {
            WriteHostFile("VXN48.LOG", records);
            LogCount = 0;
        },
        [] { return LogData(); },
        [&](bool finished) {
            std::vector<uint8_t> now = ReadHostFile("VXN48.LOG");
            // The size may grow by exactly one record or, after a kill, not at all; anything
            // between would be a torn record.
            EXPECT_TRUE(now.size() == records.size() + kLogRecordSize || (!finished && now.size() == records.size()))
                << now.size();
            EXPECT_TRUE(std::equal(records.begin(), records.end(), now.begin()));
        });
    EXPECT_GE(steps, 2);
}

TEST_F(DurableWritesTest, TwoProcessesAppendingToOneLogLoseNoRecord)
{
    LoggingEnabled = 1;
    constexpr int kEach = 400;
    EXPECT_TRUE(RunInChildProcesses(2, [&](int i) {
        // Each process marks its records with its own serial number, 1000 or 1001, so they can be
        // counted apart.
        SetWord(102, 1000u + uint32_t(i));
        for (int n = 0; n < kEach; ++n)
            if (LogData() != 0)
                return 1;
        return 0;
    }));
    std::vector<uint8_t> log = ReadHostFile("VXN48.LOG");
    ASSERT_EQ(log.size(), size_t(2 * kEach * kLogRecordSize));
    int ofEach[2] = {};
    for (size_t at = 0; at < log.size(); at += kLogRecordSize) {
        // The serial number starts at offset 5 of a record, low byte first. Two bytes are enough
        // here: 1000 is 0x03E8, stored as E8 03.
        uint32_t serial = uint32_t(log[at + 5]) | uint32_t(log[at + 6]) << 8;
        if (serial == 1000 || serial == 1001)
            ++ofEach[serial - 1000];
    }
    // The total size alone would not show a record overwritten or mixed up by the other process;
    // the separate counts do.
    EXPECT_EQ(ofEach[0], kEach);
    EXPECT_EQ(ofEach[1], kEach);
}

} // namespace
