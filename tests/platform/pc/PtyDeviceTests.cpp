// The serial device line on a host pseudo-terminal (a terminal that
// libserialport does not take): the format from the registers reaches the
// terminal, data goes both ways with the error marking undone. Runs on the
// host clock: the line's reader is a real thread.
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "platform/pc/ComPorts.h"
#include "platform/pc/IoPorts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using pc::inp;
using pc::outp;

namespace {

constexpr unsigned kBase = 0x3F8;
constexpr unsigned kRbr = kBase, kIer = kBase + 1, kLcr = kBase + 3, kMcr = kBase + 4, kLsr = kBase + 5;

class PtyDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        slavePath_ = ptsname(master_);
        host::test::UseHostClock();
        host::test::ClearSettings();
        host::test::SetSetting("VXN_COM1", slavePath_);
        pc::test::ResetHardware();
        outp(kLcr, 0x80); // 1200 baud 8N2: opens the line
        outp(kRbr, 0x60);
        outp(kIer, 0x00);
        outp(kLcr, 0x07);
        outp(kMcr, 0x03);
    }
    void TearDown() override
    {
        host::test::ClearSettings();
        pc::test::ResetHardware(); // closes the terminal
        if (master_ >= 0)
            close(master_);
    }
    // The terminal's settings, read through the master (the station has the
    // terminal for itself: another open of it fails but for the superuser).
    termios SlaveSettings()
    {
        termios t{};
        EXPECT_EQ(tcgetattr(master_, &t), 0);
        return t;
    }
    // A byte the far end receives within timeoutMs, or -1.
    int ReadFromMaster(int timeoutMs)
    {
        pollfd p{master_, POLLIN, 0};
        uint8_t byte;
        if (poll(&p, 1, timeoutMs) != 1 || read(master_, &byte, 1) != 1)
            return -1;
        return byte;
    }
    int master_ = -1;
    std::string slavePath_;
};

TEST_F(PtyDeviceTest, FormatFromTheRegisters)
{
    termios t = SlaveSettings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B1200));
    EXPECT_EQ(cfgetispeed(&t), speed_t(B1200));
    EXPECT_TRUE(t.c_cflag & CSTOPB) << "2 stop bits";
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG)) << "raw";
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_TRUE(t.c_iflag & PARMRK) << "line errors are marked, not dropped";
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));

    // A pseudo-terminal keeps 8 data bits without parity whatever is asked;
    // the parity check of the received data and the stop bits follow.
    outp(kLcr, 0x1B); // 8E1
    t = SlaveSettings();
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_iflag & INPCK);
}

// FFh and 00h are the bytes of the terminal's error marking: they must arrive
// as plain data, also FFh followed by 00h.
TEST_F(PtyDeviceTest, DataBothWays)
{
    const std::vector<uint8_t> bytes = {0x02, 0xFF, 0x00, 0x41, 0xFF, 0xFF, 0x0D, 0x0A, 0x7F, 0x80, 0x11, 0x13, 0x03};
    std::vector<int> sent;
    for (uint8_t b : bytes) {
        ASSERT_TRUE(host::WaitUntil([] { return inp(kLsr) & 0x20; }, host::NowMs() + 2000));
        outp(kRbr, b);
        sent.push_back(ReadFromMaster(2000));
        if (sent.back() < 0)
            break;
    }
    EXPECT_EQ(sent, std::vector<int>(bytes.begin(), bytes.end())) << "from the station to the far end";

    std::vector<int> received;
    for (uint8_t b : bytes) { // one at a time: with no interrupt routine a second byte would overrun RBR
        ASSERT_EQ(write(master_, &b, 1), 1);
        if (!host::WaitUntil([] { return inp(kLsr) & 0x01; }, host::NowMs() + 2000))
            break;
        EXPECT_EQ(inp(kLsr) & 0x1E, 0) << "no line error with byte " << int(b);
        received.push_back(inp(kRbr));
    }
    EXPECT_EQ(received, std::vector<int>(bytes.begin(), bytes.end())) << "from the far end to the station";
}

// One line, one station: while the station has the terminal, a second line
// on it (another station, a terminal program) is refused with who holds it,
// by the lock file where one can be written and by the advisory lock where
// not; once the station lets go, the next initialisation takes it.
TEST_F(PtyDeviceTest, ASecondOpenerOfTheDeviceIsRefusedWithWhoHoldsIt)
{
    ASSERT_EQ(write(master_, "A", 1), 1); // the station has the line open
    ASSERT_TRUE(host::WaitUntil([] { return inp(kLsr) & 0x01; }, host::NowMs() + 2000));
    pc::TellLineFailuresOnStandardError(false);
    host::test::SetSetting("VXN_COM2", slavePath_);
    constexpr unsigned kCom2Mcr = 0x2F8 + 4;
    outp(kCom2Mcr, 0x03); // opens COM2's line: the same terminal
    const auto failure = [](int port) {
        host::WaitUntil([port] { return !pc::LineFailure(port).empty(); }, host::NowMs() + 2000);
        return pc::LineFailure(port);
    };
    const std::string refused = failure(1);
    const bool lockFile = access("/run/lock", W_OK) == 0 || access("/var/lock", W_OK) == 0;
    const std::string holder = lockFile ? "in use by process " + std::to_string(getpid()) + " (its lock file "
                                        : "in use by another program (it holds a lock on the device)";
    EXPECT_EQ(refused.rfind("VXN_COM2=" + slavePath_ + ": " + holder, 0), 0u) << refused;

    // A terminal program that has taken the advisory lock (and left no lock file).
    pc::test::ResetHardware();
    int other = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    outp(kMcr, 0x03);
    EXPECT_EQ(failure(0), "VXN_COM1=" + slavePath_ + ": in use by another program (it holds a lock on the device)");
    close(other);
    outp(kMcr, 0x00); // the driver's next initialisation takes the line
    outp(kMcr, 0x03);
    EXPECT_EQ(pc::LineFailure(0), "");
    pc::TellLineFailuresOnStandardError(true);
}

} // namespace
