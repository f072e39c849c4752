// Why a serial device cannot be opened, as the user who cannot open it is
// told: the device is a pseudo-terminal whose mode and group the test sets,
// opened in a child process running as the user nobody (the tests may run as
// root, whom no mode stops).
#include "platform/pc/DeviceOpenFailure.h"
#include "platform/pc/LineBackend.h"
#include "tests/support/ChildProcesses.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class NoLine final : public pc::LineSide {
public:
    void Received(uint8_t, uint8_t) override {}
    void LineErrors(uint8_t) override {}
    void ModemLines(uint8_t, uint8_t) override {}
    void LineFailed(const std::string&) override {}
};

TEST(DeviceOpenFailure, ARefusedDeviceNamesWhoMayOpenIt)
{
    const passwd* nobody = getpwnam("nobody");
    const group* dialout = getgrnam("dialout");
    if (geteuid() != 0 || !nobody || !dialout)
        GTEST_SKIP() << "needs root to run a child as nobody, and a group dialout";
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string device = ptsname(master);
    const struct {
        mode_t mode;
        gid_t group;
        std::string reason;
    } cases[] = {
        {0660, dialout->gr_gid,
         ": Permission denied (group dialout opens it, and nobody is not in it: usermod -aG dialout nobody, then log "
         "in again)"},
        {0600, dialout->gr_gid, ": Permission denied (its mode is 0600, group dialout)"},
        {0000, 0, ": Permission denied (its mode is 0000, group root)"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(chown(device.c_str(), 0, c.group), 0);
        ASSERT_EQ(chmod(device.c_str(), c.mode), 0);
        const std::string expected = device + c.reason;
        EXPECT_TRUE(RunInChildProcesses(1,
                                        [&](int) {
                                            if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                                                setuid(nobody->pw_uid) != 0)
                                                return 2;
                                            NoLine side;
                                            std::string error;
                                            if (pc::OpenSerialDevice(device, side, &error))
                                                return 3;
                                            // The line's report names the path itself: the reason alone.
                                            if (error != expected.substr(device.size() + 2)) {
                                                std::fprintf(stderr, "said: %s\n", error.c_str());
                                                return 4;
                                            }
                                            return 0;
                                        }))
            << std::oct << c.mode;
    }
    close(master);
}

TEST(DeviceOpenFailure, OtherFailuresSayTheHostsReasonAlone)
{
    EXPECT_EQ(pc::DeviceOpenFailure("/nonexistent/ttyUSB9", ENOENT), "/nonexistent/ttyUSB9: No such file or directory");
    EXPECT_EQ(pc::DeviceOpenFailure("/dev/ttyS0", EIO), "/dev/ttyS0: Input/output error");
    EXPECT_EQ(pc::DeviceOpenFailure("/dev/ttyS0", EBUSY), "/dev/ttyS0: in use by another program");
}

} // namespace
