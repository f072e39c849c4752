// A serial port served over the network by an RFC 2217 server (ser2net and
// others). Servers report modem-line changes late (some poll the port about
// once a second), so a read of the modem status whose last report is older
// than kModemStateFreshMs asks the server for the current state and waits for
// the answer up to kModemQueryWaitMs.
#include "platform/bios/Clock.h"
#include "platform/pc/LineBackend.h"
#include "platform/pc/Rfc2217Protocol.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace pc {
namespace {

using namespace rfc2217;

constexpr int kConnectTimeoutMs = 3000;
constexpr uint64_t kNegotiationWaitMs = 2000;
constexpr uint64_t kModemStateFreshMs = 5;
constexpr uint64_t kModemQueryWaitMs = 100;

bool Wanted(uint8_t option) { return option == kOptionBinary || option == kOptionSga || option == kOptionComPort; }

uint8_t ParityCode(Parity parity)
{
    switch (parity) {
    case Parity::Odd: return 2;
    case Parity::Even: return 3;
    case Parity::Mark: return 4;
    case Parity::Space: return 5;
    default: return 1;
    }
}

uint8_t StopSizeCode(int stopHalfBits) { return stopHalfBits == 2 ? 1 : stopHalfBits == 3 ? 3 : 2; }

class Rfc2217Line final : public LineBackend {
public:
    Rfc2217Line(int fd, LineSide& side)
        : fd_(fd), side_(side),
          decoder_({[this](uint8_t b) { side_.Received(b, 0); },
                    [this](uint8_t verb, uint8_t option) { Negotiation(verb, option); },
                    [this](const std::vector<uint8_t>& sub) { Subnegotiation(sub); }})
    {
        std::vector<uint8_t> out;
        for (uint8_t option : {kOptionBinary, kOptionSga, kOptionComPort}) {
            AppendNegotiation(out, kWill, option);
            sentWill_[option] = true;
        }
        for (uint8_t option : {kOptionBinary, kOptionSga}) {
            AppendNegotiation(out, kDo, option);
            sentDo_[option] = true;
        }
        Write(out);
        reader_ = std::thread([this] { ReadLoop(); });
    }
    ~Rfc2217Line() override
    {
        shutdown(fd_, SHUT_RDWR);
        reader_.join();
        close(fd_);
    }

    // Waits for the server's answer to COM-PORT-OPTION.
    bool Negotiate(std::string* error)
    {
        bios::WaitUntil(
            [this] {
                std::lock_guard<std::mutex> guard(mutex_);
                return accepted_ || refused_ || closed_;
            },
            bios::NowMs() + kNegotiationWaitMs);
        std::lock_guard<std::mutex> guard(mutex_);
        if (accepted_)
            return true;
        *error = refused_ ? "the server refuses the COM-PORT-OPTION" : closed_ ? "the server closed the connection"
                                                                               : "no answer to the COM-PORT-OPTION";
        return false;
    }

    void Configure(const LineSettings& settings) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        settings_ = settings;
        if (accepted_)
            SendSettingsLocked();
    }
    void SetModemControl(bool dtr, bool rts) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        dtr_ = dtr;
        rts_ = rts;
        if (accepted_)
            SendModemControlLocked();
    }
    void Transmit(uint8_t byte, uint64_t) override
    {
        std::vector<uint8_t> out;
        AppendData(out, byte);
        Write(out);
    }
    std::optional<uint8_t> CurrentModemLines() override
    {
        uint64_t asked;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (!accepted_ || closed_ || bios::NowMs() <= modemStateMs_ + kModemStateFreshMs)
                return modemLines_;
            asked = ++queriesSent_;
            std::vector<uint8_t> out;
            AppendComPortCommand(out, kNotifyModemstate, {});
            Write(out);
        }
        bios::WaitUntil(
            [this, asked] {
                std::lock_guard<std::mutex> guard(mutex_);
                return queriesAnswered_ >= asked || closed_;
            },
            bios::NowMs() + kModemQueryWaitMs);
        std::lock_guard<std::mutex> guard(mutex_);
        return modemLines_;
    }

private:
    void Write(const std::vector<uint8_t>& bytes)
    {
        std::lock_guard<std::mutex> guard(writeMutex_);
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return; // the reader sees the connection end
            done += size_t(n);
        }
    }

    void ReadLoop()
    {
        uint8_t buffer[512];
        for (;;) {
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            decoder_.Feed(buffer, size_t(n));
        }
        {
            std::lock_guard<std::mutex> guard(mutex_);
            closed_ = true;
        }
        bios::Notify();
    }

    void Negotiation(uint8_t verb, uint8_t option)
    {
        std::vector<uint8_t> out;
        std::lock_guard<std::mutex> guard(mutex_);
        if (verb == kDo) {
            if (!Wanted(option)) {
                AppendNegotiation(out, kWont, option);
            } else {
                if (!sentWill_[option])
                    AppendNegotiation(out, kWill, option);
                sentWill_[option] = true;
                if (option == kOptionComPort && !accepted_) {
                    accepted_ = true;
                    Write(out);
                    out.clear();
                    SendAllLocked();
                    bios::Notify();
                }
            }
        } else if (verb == kWill) {
            if (!Wanted(option))
                AppendNegotiation(out, kDont, option);
            else if (!sentDo_[option])
                AppendNegotiation(out, kDo, option);
            if (Wanted(option))
                sentDo_[option] = true;
        } else if (verb == kDont && option == kOptionComPort && !accepted_) {
            refused_ = true;
            bios::Notify();
        }
        Write(out);
    }

    void Subnegotiation(const std::vector<uint8_t>& sub)
    {
        if (sub.size() < 3 || sub[0] != kOptionComPort)
            return;
        if (sub[1] == kNotifyModemstate + kServerOffset) {
            uint8_t lines = uint8_t(sub[2] & 0xF0);
            {
                std::lock_guard<std::mutex> guard(mutex_);
                modemLines_ = lines;
                modemStateMs_ = bios::NowMs();
                queriesAnswered_ = queriesSent_;
            }
            side_.ModemLines(lines, 0);
            bios::Notify();
        } else if (sub[1] == kNotifyLinestate + kServerOffset && (sub[2] & kLineErrorBits)) {
            side_.LineErrors(uint8_t(sub[2] & kLineErrorBits));
        }
    }

    void SendAllLocked()
    {
        std::vector<uint8_t> out;
        AppendComPortCommand(out, kSetControl, {kControlNoFlowControl});
        AppendComPortCommand(out, kSetLinestateMask, {kLineErrorBits});
        AppendComPortCommand(out, kSetModemstateMask, {0xFF});
        Write(out);
        SendSettingsLocked();
        SendModemControlLocked();
        out.clear();
        AppendComPortCommand(out, kNotifyModemstate, {});
        Write(out);
    }
    void SendSettingsLocked()
    {
        if (!settings_)
            return;
        const LineSettings& s = *settings_;
        std::vector<uint8_t> out;
        if (s.baud)
            AppendComPortCommand(out, kSetBaudrate,
                                 {uint8_t(s.baud >> 24), uint8_t(s.baud >> 16), uint8_t(s.baud >> 8), uint8_t(s.baud)});
        AppendComPortCommand(out, kSetDatasize, {uint8_t(s.dataBits)});
        AppendComPortCommand(out, kSetParity, {ParityCode(s.parity)});
        AppendComPortCommand(out, kSetStopsize, {StopSizeCode(s.stopHalfBits)});
        Write(out);
    }
    void SendModemControlLocked()
    {
        if (!dtr_ || !rts_)
            return;
        std::vector<uint8_t> out;
        AppendComPortCommand(out, kSetControl, {*dtr_ ? kControlDtrOn : kControlDtrOff});
        AppendComPortCommand(out, kSetControl, {*rts_ ? kControlRtsOn : kControlRtsOff});
        Write(out);
    }

    const int fd_;
    LineSide& side_;
    Decoder decoder_; // reader thread only
    std::thread reader_;
    std::mutex writeMutex_;
    std::mutex mutex_;
    bool sentWill_[256] = {};
    bool sentDo_[256] = {};
    bool accepted_ = false, refused_ = false, closed_ = false;
    std::optional<LineSettings> settings_;
    std::optional<bool> dtr_, rts_;
    uint8_t modemLines_ = 0;
    uint64_t modemStateMs_ = 0;
    uint64_t queriesSent_ = 0, queriesAnswered_ = 0;
};

int Connect(const std::string& host, const std::string& port, std::string* error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (rc != 0) {
        *error = gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    *error = "cannot connect";
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        int result = connect(fd, a->ai_addr, a->ai_addrlen);
        if (result != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int soError = ETIMEDOUT;
            socklen_t length = sizeof soError;
            if (poll(&p, 1, kConnectTimeoutMs) == 1)
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length);
            result = soError == 0 ? 0 : -1;
            errno = soError;
        }
        if (result != 0) {
            *error = std::strerror(errno);
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd >= 0) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

} // namespace

std::unique_ptr<LineBackend> OpenRfc2217(const std::string& hostAndPort, LineSide& side, std::string* error)
{
    size_t colon = hostAndPort.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == hostAndPort.size()) {
        *error = "expected rfc2217://HOST:PORT";
        return nullptr;
    }
    std::string host = hostAndPort.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    int fd = Connect(host, hostAndPort.substr(colon + 1), error);
    if (fd < 0)
        return nullptr;
    auto line = std::make_unique<Rfc2217Line>(fd, side);
    if (!line->Negotiate(error))
        return nullptr;
    return line;
}

} // namespace pc
