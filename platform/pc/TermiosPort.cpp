// A host terminal device through termios: pseudo-terminals and other
// terminals that libserialport does not list.
#include "platform/pc/DeviceOpenFailure.h"
#include "platform/pc/HostSerialPort.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace pc {
namespace {

struct Speed {
    unsigned baud;
    speed_t code;
};

constexpr Speed kSpeeds[] = {{50, B50},       {75, B75},        {110, B110},   {134, B134},     {150, B150},
                             {200, B200},     {300, B300},      {600, B600},   {1200, B1200},   {1800, B1800},
                             {2400, B2400},   {4800, B4800},    {9600, B9600}, {19200, B19200}, {38400, B38400},
                             {57600, B57600}, {115200, B115200}};

// The standard rate nearest to baud.
speed_t SpeedCode(unsigned baud)
{
    // Subtracts the smaller from the larger because the values are unsigned and would wrap below
    // zero. The strict comparison in the loop leaves a tie with the earlier, slower entry: 14400
    // is 4800 away from both 9600 and 19200 and gives B9600.
    auto distance = [baud](const Speed& speed) { return speed.baud > baud ? speed.baud - baud : baud - speed.baud; };
    const Speed* best = &kSpeeds[0];
    for (const Speed& speed : kSpeeds)
        if (distance(speed) < distance(*best))
            best = &speed;
    return best->code;
}

tcflag_t DataBits(int bits)
{
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

// CMSPAR turns the parity bit into a constant, and PARODD then selects its value: set for mark,
// clear for space.
tcflag_t ParityFlags(Parity parity)
{
    switch (parity) {
    case Parity::Odd: return PARENB | PARODD;
    case Parity::Even: return PARENB;
    case Parity::Mark: return PARENB | CMSPAR | PARODD;
    case Parity::Space: return PARENB | CMSPAR;
    default: return 0;
    }
}

class TermiosPort final : public HostSerialPort {
public:
    // Takes ownership of fd, which the destructor closes.
    explicit TermiosPort(int fd) : fd_(fd) {}
    ~TermiosPort() override { close(fd_); }

    int Fd() const override { return fd_; }
    void Configure(const LineSettings& s) override
    {
        termios t;
        if (tcgetattr(fd_, &t) != 0)
            return;
        cfmakeraw(&t);
        // cfmakeraw has left CS8 in place, so the size bits must be cleared before the new ones
        // are ORed in, or a shorter character would keep eight bits.
        t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
        // Stop bits are counted in halves: 2 is one stop bit, while 3 and 4 both select CSTOPB.
        // CLOCAL keeps the port usable without carrier.
        t.c_cflag |= CLOCAL | CREAD | DataBits(s.dataBits) | ParityFlags(s.parity) | (s.stopHalfBits > 2 ? CSTOPB : 0);
        t.c_iflag &= ~(IXON | IXOFF | IXANY);
        // With both at zero a read returns at once with whatever is there. The waiting is done by
        // poll in ReadDevice.
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        // A UART divisor of 0 arrives as baud 0. The host keeps its speed then, where SpeedCode
        // would pick 50.
        if (s.baud) {
            cfsetispeed(&t, SpeedCode(s.baud));
            cfsetospeed(&t, SpeedCode(s.baud));
        }
        tcsetattr(fd_, TCSANOW, &t);
    }
    void SetModemControl(bool dtr, bool rts) override
    {
        int lines = 0;
        if (ioctl(fd_, TIOCMGET, &lines) != 0)
            return; // no modem control lines (a pseudo-terminal)
        // Changes DTR and RTS alone and writes the other lines back as they were read.
        lines = (lines & ~(TIOCM_DTR | TIOCM_RTS)) | (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
        ioctl(fd_, TIOCMSET, &lines);
    }
    void Write(uint8_t byte) override
    {
        while (write(fd_, &byte, 1) < 0 && errno == EINTR) {
        }
    }
    int Read(uint8_t* buffer, size_t size, unsigned timeoutMs) override
    {
        return ReadDevice(fd_, buffer, size, timeoutMs);
    }
    std::optional<uint8_t> ModemLines() override
    {
        int lines = 0;
        if (ioctl(fd_, TIOCMGET, &lines) != 0)
            return std::nullopt;
        return uint8_t(((lines & TIOCM_CTS) ? kModemCts : 0) | ((lines & TIOCM_DSR) ? kModemDsr : 0) |
                       ((lines & TIOCM_RI) ? kModemRi : 0) | ((lines & TIOCM_CD) ? kModemDcd : 0));
    }

private:
    int fd_;
};

} // namespace

// Returns the number of bytes read, 0 when nothing came in time or a signal interrupted the wait,
// and -1 when the device can no longer be read.
int ReadDevice(int fd, uint8_t* buffer, size_t size, unsigned timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, int(timeoutMs));
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    if (ready == 0)
        return 0;
    // A hang-up is not tested here, so bytes still queued when the other end closed are read
    // first.
    if (p.revents & (POLLERR | POLLNVAL))
        return -1;
    ssize_t count = read(fd, buffer, size);
    if (count > 0)
        return int(count);
    // After a hang-up poll returns immediately, so reporting 0 here would make a reading loop
    // spin.
    if (count < 0 && (errno == EAGAIN || errno == EINTR) && !(p.revents & POLLHUP))
        return 0;
    return -1; // end of file after a hang-up, or a read error
}

std::unique_ptr<HostSerialPort> OpenTermiosPort(const std::string& path, std::string* error)
{
    // O_NOCTTY keeps the device from becoming the controlling terminal, and O_NONBLOCK keeps open
    // from waiting for carrier. The descriptor stays non-blocking afterwards.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = DeviceOpenFailure(path, errno);
        return nullptr;
    }
    termios t;
    // Fails for a path that is not a terminal. The message is built before close, which may change
    // errno.
    if (tcgetattr(fd, &t) != 0) {
        *error = path + ": " + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    cfmakeraw(&t); // no echo or line editing before the first Configure
    t.c_cflag |= CLOCAL | CREAD;
    tcsetattr(fd, TCSANOW, &t);
    return std::make_unique<TermiosPort>(fd);
}

} // namespace pc
