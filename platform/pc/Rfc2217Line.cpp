// A serial port served over the network by an RFC 2217 server (ser2net and
// others): the client session (Rfc2217Session.h) on a socket. One thread per
// line does all the waiting: it connects, reads and sends what the socket did
// not take at once. The UART's calls never block: they queue their bytes and
// try one non-blocking send.
//
// A connection that cannot be made, is refused or closed, or stops taking
// bytes (pending output that makes no progress for kStallMs, or more than
// kMaxPendingBytes waiting) is a failed line, reported to the UART.
//
// Data comes in no faster than the line carries it: a server that sends more
// (a flood) has the excess dropped as an overrun, and while it goes on the
// socket is read only every kFloodPauseMs, so the flood costs a bounded share
// of a core and is slowed down by the connection's own flow control.
//
// Servers report modem-line changes late (some poll the port about once a
// second), so a change of DTR or RTS, and a read of the modem status whose
// last report is older than kModemStateFreshMs, ask the server for the
// current state; the answer updates the UART when it comes.
#include "platform/pc/LineBackend.h"
#include "platform/pc/Rfc2217Session.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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
// Characters that may come at once (network jitter, a reply in one write):
// as many as wait for RBR in the UART.
constexpr double kBurstCharacters = 256;
constexpr int kFloodPauseMs = 100;
// What one read of a flooded socket takes at most, dropped but for the
// session's own commands.
constexpr size_t kFloodReadBytes = 256 * 1024;

int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

int64_t SteadyUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now().time_since_epoch()).count();
}

class Rfc2217Line final : public LineBackend {
public:
    Rfc2217Line(std::string host, std::string port, LineSide& side)
        : host_(std::move(host)), port_(std::move(port)), side_(side), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          session_({[this](uint8_t b) { TakeData(b); },
                    [this](uint8_t lines) {
                        modemLines_ = lines;
                        modemStateMs_ = SteadyMs();
                        arrived_.push_back({Arrival::ModemLines, lines});
                    },
                    [this](uint8_t errors) {
                        arrived_.push_back({Arrival::LineErrors, errors});
                    }})
    {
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
        characterUs_ = settings.baud ? CharacterTimeUs(settings) : 0;
        session_.Configure(settings);
        SendLocked();
    }
    void SetModemControl(bool dtr, bool rts) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        session_.SetModemControl(dtr, rts);
        SendLocked();
    }
    void Transmit(uint8_t byte, uint64_t) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        session_.Transmit(byte);
        SendLocked();
    }
    std::optional<uint8_t> CurrentModemLines() override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (failed_)
            return uint8_t(0);
        int64_t now = SteadyMs();
        if (now > modemStateMs_ + kModemStateFreshMs) {
            session_.QueryModemState(now);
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
        std::vector<uint8_t>& out = session_.Output();
        if (failed_)
            return;
        if (out.size() - sent_ > kMaxPendingBytes) {
            FailLocked("the server does not take the data sent");
            return;
        }
        if (!connected_ || out.empty())
            return;
        bool workerWaits = stalledSinceMs_ != 0;
        while (sent_ < out.size()) {
            ssize_t n = send(fd_, out.data() + sent_, out.size() - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            sent_ += size_t(n);
            stalledSinceMs_ = 0;
        }
        if (sent_ == out.size() || sent_ >= 4096) {
            out.erase(out.begin(), out.begin() + std::ptrdiff_t(sent_));
            sent_ = 0;
            if (out.empty())
                return;
        }
        if (stalledSinceMs_ == 0)
            stalledSinceMs_ = SteadyMs();
        if (!workerWaits)
            Wake(); // the worker now waits for room
    }

    void FailLocked(const std::string& reason)
    {
        if (failed_)
            return;
        failed_ = true;
        session_.Output().clear();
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
            bool waitingToSend, accepted, refused;
            int64_t stalledSince;
            {
                std::lock_guard<std::mutex> guard(mutex_);
                if (failed_)
                    return;
                waitingToSend = sent_ < session_.Output().size();
                stalledSince = stalledSinceMs_;
                accepted = session_.Accepted();
                refused = session_.Refused();
            }
            int64_t now = SteadyMs();
            if (refused)
                return Fail("the server refuses the COM-PORT-OPTION");
            if (waitingToSend && stalledSince && now - stalledSince >= kStallMs)
                return Fail("the server stopped taking data");
            if (!accepted && now >= negotiationDeadline)
                return Fail("no answer to the COM-PORT-OPTION");
            int64_t until = accepted ? -1 : negotiationDeadline;
            if (waitingToSend && stalledSince)
                until = until < 0 ? stalledSince + kStallMs : std::min(until, stalledSince + kStallMs);
            const bool reading = floodedUntilMs_ <= now;
            if (!reading)
                until = until < 0 ? floodedUntilMs_ : std::min(until, floodedUntilMs_);
            pollfd fds[2] = {{fd_, short((reading ? POLLIN : 0) | (waitingToSend ? POLLOUT : 0)), 0},
                             {wake_, POLLIN, 0}};
            int timeout = until < 0 ? -1 : int(std::max<int64_t>(0, until - now));
            if (poll(fds, 2, timeout) < 0 && errno != EINTR)
                return Fail(std::strerror(errno));
            if (fds[1].revents & POLLIN) {
                uint64_t count;
                [[maybe_unused]] ssize_t n = read(wake_, &count, sizeof count);
            }
            if (reading && fds[0].revents & (POLLIN | POLLHUP | POLLERR) && !Receive())
                return Fail("the server closed the connection");
            if (fds[0].revents & POLLOUT) {
                std::lock_guard<std::mutex> guard(mutex_);
                SendLocked();
            }
        }
    }

    // Under mutex_, from the session: a data character the line has time for.
    void TakeData(uint8_t byte)
    {
        if (allowance_ >= 1.0) {
            allowance_ -= 1.0;
            arrived_.push_back({Arrival::Data, byte});
        } else {
            dropped_ = true;
        }
    }

    // The characters the line carried since the last read, up to a burst.
    void RefillAllowanceLocked(int64_t nowUs)
    {
        if (characterUs_ > 0)
            allowance_ = std::min(kBurstCharacters, allowance_ + double(nowUs - allowanceAtUs_) / characterUs_);
        else
            allowance_ = kBurstCharacters; // no rate set yet: nothing to pace by
        allowanceAtUs_ = nowUs;
    }

    // Reads what has arrived (after a flood, up to kFloodReadBytes); false when
    // the connection has ended.
    bool Receive()
    {
        uint8_t buffer[4096];
        const size_t most = floodedUntilMs_ ? kFloodReadBytes : sizeof buffer;
        bool dropped = false;
        for (size_t taken = 0; taken < most;) {
            ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (n <= 0)
                break;
            taken += size_t(n);
            std::lock_guard<std::mutex> guard(mutex_);
            RefillAllowanceLocked(SteadyUs());
            session_.Feed(buffer, size_t(n));
            SendLocked();
            dropped = dropped || dropped_;
            dropped_ = false;
            if (!dropped)
                break; // not flooded: one read as before
        }
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (dropped)
                arrived_.push_back({Arrival::LineErrors, kLineOverrun});
            telling_.swap(arrived_);
        }
        floodedUntilMs_ = dropped ? SteadyMs() + kFloodPauseMs : 0;
        for (const Arrival& arrival : telling_) { // the UART may take a character in here
            switch (arrival.kind) {
            case Arrival::Data: side_.Received(arrival.value, 0); break;
            case Arrival::ModemLines: side_.ModemLines(arrival.value, 0); break;
            case Arrival::LineErrors: side_.LineErrors(arrival.value); break;
            }
        }
        telling_.clear(); // both keep their room: no allocation per read
        return true;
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
    std::thread worker_;
    std::atomic<bool> stop_{false};

    std::mutex mutex_; // everything below
    Session session_;
    size_t sent_ = 0; // bytes of the session's output already sent
    int64_t stalledSinceMs_ = 0;
    bool connected_ = false, failed_ = false;
    uint8_t modemLines_ = 0;
    int64_t modemStateMs_ = 0;
    // What the session found in the data, told to the UART once the lock is
    // released (taking a character in may run the interrupt routine, whose
    // calls come back here). telling_ belongs to the worker.
    struct Arrival {
        enum Kind : uint8_t { Data, ModemLines, LineErrors } kind;
        uint8_t value;
    };
    std::vector<Arrival> arrived_, telling_;
    // Pacing of the data (under mutex_): characters the line has time for,
    // counted since allowanceAtUs_, and whether the last read dropped some.
    double characterUs_ = 0;
    double allowance_ = kBurstCharacters;
    int64_t allowanceAtUs_ = 0;
    bool dropped_ = false;
    int64_t floodedUntilMs_ = 0; // the worker's: no read before then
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
