// A reinstallation killed (SIGKILL) at each step of its durable writes in
// turn: each copy's writes and commits, the journal's, and each rename that
// puts a file in place. After every kill the station (the real vxntool,
// started from the installation directory) starts only on a whole
// installation, old or new, and refuses a half-renamed one; the next run of
// the installer, stopped right after the installation directory is given,
// completes it.
#include "InstallFixture.h"

#include "install/InstallSettings.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/DosFile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Display, test text, logging, port, three directories, two names, summary, end.
constexpr const char* kOldKeys = "\n\n\n\n\n\n\n\n\n\n\n";
constexpr const char* kNewKeys = "\n\n2\n\n\n\n\n\n\n\n\n"; // logging on: the log directory too
// Display, test text, logging, port and the installation directory; then the input ends.
constexpr const char* kUpToTheInstallationDirectory = "\n\n\n\n\n";

struct Installation {
    std::string program, help, config;
    bool operator==(const Installation&) const = default;
};

class InterruptedInstallTest : public InstallFixture {
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        WriteFile('A', "INSTALL.DAT",
                  ControlFile({"BIG.BIN", "BIG.BIN", "1", "0", "0", "HELP", "HELP.HLP", "1", "1", "9"}));
        WriteFile('A', "CONFIG.VXN", Template(MANUFACTURING));
        // The station itself, beside what is installed: it looks for CONFIG.VXN and the journal there.
        fs::create_directories(HostFile('C', "VXN48"));
        fs::copy_file(fs::path(VXN_BIN_DIR) / "vxntool", HostFile('C', "VXN48/STATION"));
    }

    void Medium(const std::string& program, const std::string& help) const
    {
        WriteFile('A', "BIG.BIN", program);
        WriteFile('A', "HELP.ENG", help);
    }

    Installation Installed() const
    {
        return {ReadFile('C', "VXN48/BIG.BIN"), ReadFile('C', "VXN48/DATABASE/HELP.HLP"),
                ReadFile('C', "VXN48/CONFIG.VXN")};
    }

    bool JournalThere() const { return fs::exists(HostFile('C', "VXN48/VXNINST.JNL")); }

    // The station started in command mode: whether it refused the installation
    // as half made (exit 24) rather than go on to the serial port, of which
    // this PC has none (exit 50).
    bool StationRefuses() const
    {
        std::string command = "cd '" + root.string() + "' && env -i HOME='" + root.string() + "' VXN_DRIVE_C='" +
                              HostFile('C', "").string() + "' VXN_DIAGNOSTICS=1 '" +
                              HostFile('C', "VXN48/STATION").string() + "' READ 2>&1 </dev/null";
        FILE* station = popen(command.c_str(), "r");
        std::string said;
        std::array<char, 256> chunk;
        while (size_t got = std::fread(chunk.data(), 1, chunk.size(), station))
            said.append(chunk.data(), got);
        int status = pclose(station);
        bool refused = said.find("an installation was cut short") != std::string::npos;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (refused ? 24 : 50)) << said;
        return refused;
    }

    // Runs the reinstallation in a child killed at the step; true when it was killed.
    static bool KilledAtStep(int step)
    {
        pid_t child = fork();
        if (child == 0) {
            dos::test::KillAtFileStep(step);
            _exit(Install(kNewKeys) == 0 && bios::test::KeyQueueEmpty() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            return true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reinstallation failed at step " << step;
        return false;
    }
};

TEST_F(InterruptedInstallTest, AKillAtAnyStepIsNoticedAndCompletedByTheNextRun)
{
    const std::string oldProgram(70000, 'o'), newProgram(70001, 'n');
    Medium(newProgram, "newer help\r\n");
    ASSERT_EQ(Install(kNewKeys), 0);
    const Installation after = Installed();
    Medium(oldProgram, "help\r\n");
    ASSERT_EQ(Install(kOldKeys), 0);
    const Installation before = Installed();
    ASSERT_NE(before.config, after.config);

    int halfRenamed = 0, step = 1;
    for (; step < 100; ++step) {
        Medium(oldProgram, "help\r\n");
        ASSERT_EQ(Install(kOldKeys), 0) << step;
        ASSERT_TRUE(bios::test::KeyQueueEmpty());
        Medium(newProgram, "newer help\r\n");
        bool killed = KilledAtStep(step);

        const bool journal = JournalThere();
        EXPECT_EQ(StationRefuses(), journal) << step;
        if (journal) {
            ++halfRenamed;
        } else {
            EXPECT_TRUE(Installed() == after || (killed && Installed() == before))
                << "a mixed installation at " << step;
        }
        EXPECT_EQ(Install(kUpToTheInstallationDirectory), 1001) << step;
        EXPECT_FALSE(JournalThere()) << step;
        if (journal) {
            EXPECT_TRUE(Installed() == after) << "not completed at " << step;
        }
        unsigned attributes = 0;
        EXPECT_EQ(dos::_dos_getfileattr("C:\\VXN48\\CONFIG.VXN", &attributes), 0u);
        EXPECT_EQ(attributes & (dos::_A_RDONLY | dos::_A_HIDDEN), dos::_A_RDONLY | dos::_A_HIDDEN) << step;
        EXPECT_FALSE(StationRefuses()) << step;
        if (::testing::Test::HasFailure() || !killed)
            break;
    }
    EXPECT_GE(halfRenamed, 3) << "the journal stood through the three renames";
    EXPECT_GT(step, halfRenamed) << "kills before the journal too";
}

} // namespace
