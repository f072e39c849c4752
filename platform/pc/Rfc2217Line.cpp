// A serial port served over the network by an RFC 2217 server (ser2net and
// others). One thread per line does all the waiting: it connects, negotiates,
// reads and sends what the socket did not take at once. The UART's calls
// never block: they queue their bytes and try one non-blocking send.
//
// A connection that cannot be made, is refused or closed, or stops taking
// bytes (pending output that makes no progress for kStallMs, or more than
// kMaxPendingBytes waiting) is a failed line, reported to the UART.
//
// Servers report modem-line changes late (some poll the port about once a
// second), so a change of DTR or RTS, and a read of the modem status whose
// last report is older than kModemStateFreshMs, ask the server for the
// current state; the answer updates the UART when it comes.
#include "platform/pc/LineBackend.h"
#include "platform/pc/Rfc2217Protocol.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace pc {
namespace {

using namespace rfc2217;
using SteadyClock = std::chrono::steady_clock;

constexpr int kConnectTimeoutMs = 3000;
constexpr int kNegotiationWaitMs = 2000;
constexpr int kStallMs = 2000;
constexpr size_t kMaxPendingBytes = 64 * 1024;
constexpr int kModemStateFreshMs = 5;
constexpr int kModemQueryRepeatMs = 100; // a query left unanswered is asked again after this

int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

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

// Option states of the Q method (RFC 1143), one side of one option: each
// request is answered once and answers to our own requests are not answered.
enum class Q : uint8_t { No, Yes, WantNo, WantYes };

class Rfc2217Line final : public LineBackend {
public:
    Rfc2217Line(std::string host, std::string port, LineSide& side)
        : host_(std::move(host)), port_(std::move(port)), side_(side), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          decoder_({[this](uint8_t b) { side_.Received(b, 0); },
                    [this](uint8_t verb, uint8_t option) { Negotiation(verb, option); },
                    [this](const std::vector<uint8_t>& sub) { Subnegotiation(sub); }})
    {
        for (uint8_t option : {kOptionBinary, kOptionSga, kOptionComPort}) {
            AppendNegotiation(out_, kWill, option);
            us_[option] = Q::WantYes;
        }
        for (uint8_t option : {kOptionBinary, kOptionSga}) {
            AppendNegotiation(out_, kDo, option);
            him_[option] = Q::WantYes;
        }
        worker_ = std::thread([this] { Run(); });
    }
    ~Rfc2217Line() override
    {
        stop_ = true;
        Wake();
        worker_.join();
        if (fd_ >= 0)
            close(fd_);
        close(wake_);
    }

    void Configure(const LineSettings& settings) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        settings_ = settings;
        if (accepted_)
            QueueSettingsLocked();
        SendLocked();
    }
    void SetModemControl(bool dtr, bool rts) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        dtr_ = dtr;
        rts_ = rts;
        if (accepted_) {
            QueueModemControlLocked();
            QueueModemQueryLocked(true);
        }
        SendLocked();
    }
    void Transmit(uint8_t byte, uint64_t) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        AppendData(out_, byte);
        SendLocked();
    }
    std::optional<uint8_t> CurrentModemLines() override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (failed_)
            return uint8_t(0);
        if (accepted_ && SteadyMs() > modemStateMs_ + kModemStateFreshMs) {
            QueueModemQueryLocked(false);
            SendLocked();
        }
        return modemLines_;
    }

private:
    void Wake()
    {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(wake_, &one, sizeof one);
    }

    // Sends what the socket takes now; the worker waits for room for the rest.
    void SendLocked()
    {
        if (failed_)
            return;
        if (out_.size() > kMaxPendingBytes) {
            FailLocked("the server does not take the data sent");
            return;
        }
        if (!connected_ || out_.empty())
            return;
        bool wasWaiting = sent_ < out_.size() && stalledSinceMs_ != 0;
        while (sent_ < out_.size()) {
            ssize_t n = send(fd_, out_.data() + sent_, out_.size() - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            sent_ += size_t(n);
            stalledSinceMs_ = 0;
        }
        if (sent_ == out_.size()) {
            out_.clear();
            sent_ = 0;
            return;
        }
        if (stalledSinceMs_ == 0)
            stalledSinceMs_ = SteadyMs();
        if (!wasWaiting)
            Wake(); // the worker now waits for room
    }

    void FailLocked(const std::string& reason)
    {
        if (failed_)
            return;
        failed_ = true;
        out_.clear();
        sent_ = 0;
        modemLines_ = 0;
        if (fd_ >= 0)
            shutdown(fd_, SHUT_RDWR);
        Wake();
        if (!stop_) // not while the line is being closed
            side_.LineFailed(reason);
    }
    void Fail(const std::string& reason)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        FailLocked(reason);
    }

    void Run()
    {
        std::string error;
        int fd = Connect(&error);
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (fd < 0) {
                FailLocked(error);
                return;
            }
            fd_ = fd;
            connected_ = true;
            SendLocked();
        }
        int64_t negotiationDeadline = SteadyMs() + kNegotiationWaitMs;
        while (!stop_) {
            bool waitingToSend, accepted;
            int64_t stalledSince;
            {
                std::lock_guard<std::mutex> guard(mutex_);
                if (failed_)
                    return;
                waitingToSend = sent_ < out_.size();
                stalledSince = stalledSinceMs_;
                accepted = accepted_;
            }
            int64_t now = SteadyMs();
            if (waitingToSend && stalledSince && now - stalledSince >= kStallMs)
                return Fail("the server stopped taking data");
            if (!accepted && now >= negotiationDeadline)
                return Fail(refused_ ? "the server refuses the COM-PORT-OPTION" : "no answer to the COM-PORT-OPTION");
            int64_t until = accepted ? -1 : negotiationDeadline;
            if (waitingToSend && stalledSince)
                until = until < 0 ? stalledSince + kStallMs : std::min(until, stalledSince + kStallMs);
            pollfd fds[2] = {{fd_, short(POLLIN | (waitingToSend ? POLLOUT : 0)), 0}, {wake_, POLLIN, 0}};
            int timeout = until < 0 ? -1 : int(std::max<int64_t>(0, until - now));
            if (poll(fds, 2, timeout) < 0 && errno != EINTR)
                return Fail(std::strerror(errno));
            if (fds[1].revents & POLLIN) {
                uint64_t count;
                [[maybe_unused]] ssize_t n = read(wake_, &count, sizeof count);
            }
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR) && !Receive())
                return Fail(refused_ ? "the server refuses the COM-PORT-OPTION" : "the server closed the connection");
            if (fds[0].revents & POLLOUT) {
                std::lock_guard<std::mutex> guard(mutex_);
                SendLocked();
            }
        }
    }

    // Reads what has arrived; false when the connection has ended.
    bool Receive()
    {
        uint8_t buffer[4096];
        ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0)
            return errno == EAGAIN || errno == EINTR;
        if (n == 0)
            return false;
        decoder_.Feed(buffer, size_t(n));
        std::lock_guard<std::mutex> guard(mutex_);
        return !refused_;
    }

    void Negotiation(uint8_t verb, uint8_t option)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (verb == kDo || verb == kDont)
            Answer(us_[option], verb == kDo, option, kWill, kWont);
        else
            Answer(him_[option], verb == kWill, option, kDo, kDont);
        if (option != kOptionComPort)
            return;
        if (us_[option] == Q::Yes && !accepted_) {
            accepted_ = true;
            QueueAllLocked();
        } else if (us_[option] == Q::No) {
            refused_ = true; // refused, or switched off once accepted: no serial port behind it
        }
        SendLocked();
    }

    // One side of the Q method: a request (enable or disable) from the peer
    // in state q; yes and no are the verbs of our answer.
    void Answer(Q& q, bool enable, uint8_t option, uint8_t yes, uint8_t no)
    {
        if (enable) {
            if (q == Q::No) {
                bool agree = Wanted(option);
                q = agree ? Q::Yes : Q::No;
                AppendNegotiation(out_, agree ? yes : no, option);
            } else if (q != Q::Yes) {
                q = q == Q::WantYes ? Q::Yes : Q::No; // WantNo answered with enable: an error, stay off
            }
        } else if (q == Q::Yes) {
            q = Q::No;
            AppendNegotiation(out_, no, option);
        } else {
            q = Q::No;
        }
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
                modemStateMs_ = SteadyMs();
                queryAtMs_ = 0;
            }
            side_.ModemLines(lines, 0);
        } else if (sub[1] == kNotifyLinestate + kServerOffset && (sub[2] & kLineErrorBits)) {
            side_.LineErrors(uint8_t(sub[2] & kLineErrorBits));
        }
    }

    void QueueAllLocked()
    {
        AppendComPortCommand(out_, kSetControl, {kControlNoFlowControl});
        AppendComPortCommand(out_, kSetLinestateMask, {kLineErrorBits});
        AppendComPortCommand(out_, kSetModemstateMask, {0xFF});
        QueueSettingsLocked();
        QueueModemControlLocked();
        QueueModemQueryLocked(true);
    }
    void QueueSettingsLocked()
    {
        if (!settings_)
            return;
        const LineSettings& s = *settings_;
        if (s.baud)
            AppendComPortCommand(out_, kSetBaudrate,
                                 {uint8_t(s.baud >> 24), uint8_t(s.baud >> 16), uint8_t(s.baud >> 8), uint8_t(s.baud)});
        AppendComPortCommand(out_, kSetDatasize, {uint8_t(s.dataBits)});
        AppendComPortCommand(out_, kSetParity, {ParityCode(s.parity)});
        AppendComPortCommand(out_, kSetStopsize, {StopSizeCode(s.stopHalfBits)});
    }
    void QueueModemControlLocked()
    {
        if (!dtr_ || !rts_)
            return;
        AppendComPortCommand(out_, kSetControl, {*dtr_ ? kControlDtrOn : kControlDtrOff});
        AppendComPortCommand(out_, kSetControl, {*rts_ ? kControlRtsOn : kControlRtsOff});
    }
    // A query after a change of DTR or RTS always goes out; otherwise at most
    // one at a time, and one left unanswered is asked again later.
    void QueueModemQueryLocked(bool afterChange)
    {
        int64_t now = SteadyMs();
        if (!afterChange && queryAtMs_ != 0 && now - queryAtMs_ < kModemQueryRepeatMs)
            return;
        queryAtMs_ = now;
        AppendComPortCommand(out_, kNotifyModemstate, {});
    }

    int Connect(std::string* error)
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        int rc = getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found);
        if (rc != 0) {
            *error = gai_strerror(rc);
            return -1;
        }
        int fd = -1;
        *error = "cannot connect";
        for (addrinfo* a = found; a && fd < 0 && !stop_; a = a->ai_next) {
            fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
            if (fd < 0)
                continue;
            if (connect(fd, a->ai_addr, a->ai_addrlen) != 0 && !(errno == EINPROGRESS && ConnectFinished(fd))) {
                *error = std::strerror(errno);
                close(fd);
                fd = -1;
            }
        }
        freeaddrinfo(found);
        if (fd >= 0) {
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        }
        return fd;
    }
    // Waits for a connect in progress; errno tells why it did not finish.
    bool ConnectFinished(int fd)
    {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wake_, POLLIN, 0}};
        int soError = ETIMEDOUT;
        if (poll(fds, 2, kConnectTimeoutMs) > 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            socklen_t length = sizeof soError;
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length);
        }
        errno = soError;
        return soError == 0;
    }

    const std::string host_, port_;
    LineSide& side_;
    const int wake_;
    int fd_ = -1;
    Decoder decoder_; // worker thread only
    std::thread worker_;
    std::atomic<bool> stop_{false};

    std::mutex mutex_; // everything below
    std::vector<uint8_t> out_;
    size_t sent_ = 0;
    int64_t stalledSinceMs_ = 0;
    bool connected_ = false, failed_ = false;
    Q us_[256] = {};
    Q him_[256] = {};
    bool accepted_ = false, refused_ = false;
    std::optional<LineSettings> settings_;
    std::optional<bool> dtr_, rts_;
    uint8_t modemLines_ = 0;
    int64_t modemStateMs_ = 0;
    int64_t queryAtMs_ = 0;
};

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
    return std::make_unique<Rfc2217Line>(host, hostAndPort.substr(colon + 1), side);
}

} // namespace pc
