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
// A connection the server closes is a failed line at once, with what the
// line was doing then.
//
// Every kind of traffic is bounded. Data comes in no faster than the line
// carries it: the excess is dropped as an overrun. All the server sends
// (data, notifications, subnegotiations, negotiation requests) counts against
// kTrafficBytesPerSecond, beyond which (a flood no serial port explains) the
// line fails at once. A server that sends data faster than the line carries
// it is read only every kFloodPauseMs, so the flood costs a bounded share of
// a core and is slowed down by the connection's own flow control; its
// negotiation requests go unanswered meanwhile; after kFloodFailMs of it the
// line fails. Notifications are merged into the state they describe. The
// reason of a failed line names what floods.
//
// The round trip to the server is measured by the connection's handshake and
// the negotiation: from the client's opening requests to the agreement on the
// COM-PORT-OPTION, and from the settings sent then to the first answer to
// them (the longest of the three; known from the agreement on). Waits for the
// far end allow for it (LineRoundTripMs); a server slower than
// kLongestRoundTripMs is a failed line.
//
// Servers report modem-line changes late (some poll the port about once a
// second), so a change of DTR or RTS, and a read of the modem status whose
// last report is older than kModemStateFreshMs, ask the server for the
// current state; the answer updates the UART when it comes. The lines follow
// a change once the server has answered it and reported them since
// (ModemLinesFollowControl), which a wait for the far end's answer ends on.
#include "platform/host/Clock.h"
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
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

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
// All the server's bytes: far more than the fastest line and its
// notifications need, far less than a peer on loopback can send.
constexpr double kTrafficBytesPerSecond = 64 * 1024;
constexpr double kTrafficBurstBytes = 64 * 1024;
// Shorter than the optical interface's detection, so that a command under a
// flood ends with the flood named, not with an interface not found.
constexpr int64_t kFloodFailMs = 150;
constexpr int kLongestRoundTripMs = 1000;
// Data moved within this long of a close: the close came mid-frame.
constexpr int64_t kFrameGapMs = 200;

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
                        arrived_.push_back({Arrival::ModemLines, lines, 0});
                    },
                    [this](uint8_t errors) {
                        arrived_.push_back({Arrival::LineErrors, errors, 0});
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
        lastDataMs_ = SteadyMs();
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
    std::optional<int> RoundTripMs() override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (failed_)
            return 0;
        if (!roundTripKnown_)
            return std::nullopt;
        return roundTripMs_;
    }
    bool ModemLinesFollowControl() override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return failed_ || session_.ModemLinesFollowControl();
    }
    std::optional<uint8_t> ModemLinesBeforeLastControl() override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (failed_)
            return uint8_t(0);
        return session_.LinesBeforeLastControl();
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
        const int64_t connectAt = SteadyMs();
        int fd = Connect(&error);
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (fd < 0) {
                FailLocked(error);
                return;
            }
            fd_ = fd;
            connected_ = true;
            openedAtMs_ = SteadyMs();
            roundTripMs_ = int(openedAtMs_ - connectAt); // the handshake's round trip, over a network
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
            const auto before = [&until](int64_t at) { until = until < 0 ? at : std::min(until, at); };
            if (waitingToSend && stalledSince)
                before(stalledSince + kStallMs);
            const bool reading = floodedUntilMs_ <= now;
            if (!reading)
                before(floodedUntilMs_);
            pollfd fds[2] = {{fd_, short(POLLRDHUP | (reading ? POLLIN : 0) | (waitingToSend ? POLLOUT : 0)), 0},
                             {wake_, POLLIN, 0}};
            int timeout = until < 0 ? -1 : int(std::max<int64_t>(0, until - now));
            if (poll(fds, 2, timeout) < 0 && errno != EINTR)
                return Fail(std::strerror(errno));
            if (fds[1].revents & POLLIN) {
                uint64_t count;
                [[maybe_unused]] ssize_t n = read(wake_, &count, sizeof count);
            }
            // A hang-up is read at once, even in a flood's pause: the read
            // tells the close from an error.
            if (fds[0].revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) {
                std::string ended = Receive();
                if (!ended.empty())
                    return Fail(ended);
            }
            if (fds[0].revents & POLLOUT) {
                std::lock_guard<std::mutex> guard(mutex_);
                SendLocked();
            }
        }
    }

    // Under mutex_, after the session has taken a read: the round trip from
    // the agreement (known from then on) and from the first answer to the
    // settings sent with it.
    void MeasureRoundTripLocked(int64_t nowMs, const Session::Traffic& traffic)
    {
        if (!session_.Accepted() || answerMeasured_)
            return;
        if (!roundTripKnown_) {
            roundTripKnown_ = true;
            acceptedAtMs_ = nowMs;
            settingAnswersAtAccept_ = traffic.settingAnswers;
            roundTripMs_ = std::max(roundTripMs_, int(nowMs - openedAtMs_));
        } else if (traffic.settingAnswers > settingAnswersAtAccept_) {
            answerMeasured_ = true;
            roundTripMs_ = std::max(roundTripMs_, int(nowMs - acceptedAtMs_));
        } else {
            return;
        }
        host::Notify(); // for the waits for the round trip
        if (roundTripMs_ > kLongestRoundTripMs)
            FailLocked("the server is too slow: a round trip of " + std::to_string(roundTripMs_) + " ms (at most " +
                       std::to_string(kLongestRoundTripMs) + " ms)");
    }

    // Under mutex_, from the session: a data character the line has time for.
    void TakeData(uint8_t byte)
    {
        if (allowance_ >= 1.0) {
            allowance_ -= 1.0;
            lastDataMs_ = SteadyMs();
            arrived_.push_back({Arrival::Data, byte, 0});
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

    // Under mutex_: what the server sent since `before` that went over its
    // limits, or "" when it kept to them; *overwhelming when it sent more
    // than all its traffic may be.
    std::string FloodLocked(const Session::Traffic& before, const Session::Traffic& now, size_t bytes, int64_t nowUs,
                            bool* overwhelming)
    {
        traffic_ = std::min(kTrafficBurstBytes, traffic_ + double(nowUs - trafficAtUs_) * kTrafficBytesPerSecond / 1e6);
        trafficAtUs_ = nowUs;
        traffic_ -= double(bytes);
        *overwhelming = traffic_ < 0;
        const bool dropped = std::exchange(dropped_, false);
        if (!dropped && !*overwhelming)
            return "";
        // Named by what took the most bytes (a notification is 7 bytes on the wire).
        const std::pair<uint64_t, const char*> kinds[] = {
            {now.data - before.data, "data faster than the line carries"},
            {7 * (now.lineStates - before.lineStates), "line-state notifications"},
            {7 * (now.modemStates - before.modemStates), "modem-state notifications"},
            {7 * (now.otherSubnegotiations - before.otherSubnegotiations), "subnegotiations"},
            {now.oversizeBytes - before.oversizeBytes, "oversized subnegotiations"},
            {3 * (now.negotiations - before.negotiations), "negotiation requests"},
        };
        const auto* most = std::max_element(std::begin(kinds), std::end(kinds),
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        return dropped && most->first == 0 ? kinds[0].second : most->second;
    }

    // Under mutex_: how the connection ended when the server closed it.
    std::string ClosedLocked() const
    {
        std::string reason = "the server closed the connection";
        if (session_.InSubnegotiation())
            return reason + " in the middle of a subnegotiation";
        if (lastDataMs_ && SteadyMs() - lastDataMs_ < kFrameGapMs)
            return reason + " in the middle of a frame";
        return reason + " while the line was idle";
    }

    // Reads what has arrived (in a flood, up to kFloodReadBytes); the reason
    // the line has ended, or "".
    std::string Receive()
    {
        uint8_t buffer[4096];
        const size_t most = floodedUntilMs_ ? kFloodReadBytes : sizeof buffer;
        std::string flood, ended;
        bool overwhelming = false;
        for (size_t taken = 0; taken < most;) {
            ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                ended = std::strerror(errno);
                break;
            }
            if (n < 0)
                break;
            std::lock_guard<std::mutex> guard(mutex_);
            if (n == 0) {
                ended = ClosedLocked();
                break;
            }
            taken += size_t(n);
            const int64_t nowUs = SteadyUs();
            RefillAllowanceLocked(nowUs);
            const Session::Traffic before = session_.Counts();
            session_.AnswerRequests(floodedUntilMs_ == 0 && flood.empty());
            session_.Feed(buffer, size_t(n));
            const Session::Traffic after = session_.Counts();
            MeasureRoundTripLocked(nowUs / 1000, after);
            SendLocked();
            std::string over = FloodLocked(before, after, size_t(n), nowUs, &overwhelming);
            if (flood.empty() || overwhelming)
                flood = over;
            if (overwhelming) {
                ended = "the server floods the line with " + flood;
                break;
            }
            if (flood.empty())
                break; // not flooded: one read as before
        }
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (!flood.empty())
                arrived_.push_back({Arrival::LineErrors, kLineOverrun, 0});
            MergeNotificationsLocked();
            telling_.swap(arrived_);
        }
        Tell();
        if (!ended.empty())
            return ended;
        const int64_t nowMs = SteadyMs();
        if (flood.empty()) {
            floodedUntilMs_ = 0;
            floodSinceMs_ = 0;
            return "";
        }
        if (floodSinceMs_ == 0 || nowMs - floodedUntilMs_ > kFloodPauseMs) // a new flood, not the last one going on
            floodSinceMs_ = nowMs;
        floodedUntilMs_ = nowMs + kFloodPauseMs;
        if (nowMs - floodSinceMs_ >= kFloodFailMs)
            return "the server floods the line with " + flood;
        return "";
    }

    // Under mutex_: the notifications of one read as the UART takes them,
    // after the data: the errors together, the first modem lines and the
    // last with the changes on the way from the first.
    void MergeNotificationsLocked()
    {
        std::optional<Arrival> errors, firstLines, lastLines;
        size_t kept = 0;
        for (const Arrival& arrival : arrived_) {
            if (arrival.kind == Arrival::Data) {
                arrived_[kept++] = arrival;
            } else if (arrival.kind == Arrival::LineErrors) {
                errors = Arrival{Arrival::LineErrors, uint8_t((errors ? errors->value : 0) | arrival.value), 0};
            } else if (!firstLines) {
                firstLines = arrival;
            } else {
                const Arrival& before = lastLines ? *lastLines : *firstLines;
                const uint8_t deltas = uint8_t((lastLines ? lastLines->deltas : 0) |
                                               ModemDeltas(before.value, arrival.value));
                lastLines = Arrival{Arrival::ModemLines, arrival.value, deltas};
            }
        }
        arrived_.resize(kept);
        for (const std::optional<Arrival>& merged : {errors, firstLines, lastLines})
            if (merged)
                arrived_.push_back(*merged);
    }

    // Tells the UART what the last read brought, without the lock (the UART
    // may take a character in here, whose calls come back).
    void Tell()
    {
        for (const Arrival& arrival : telling_) {
            switch (arrival.kind) {
            case Arrival::Data: side_.Received(arrival.value, 0); break;
            case Arrival::ModemLines: side_.ModemLines(arrival.value, arrival.deltas); break;
            case Arrival::LineErrors: side_.LineErrors(arrival.value); break;
            }
        }
        telling_.clear(); // both keep their room: no allocation per read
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
        uint8_t deltas; // of modem lines: the changes merged into value
    };
    std::vector<Arrival> arrived_, telling_;
    // Pacing of the data (under mutex_): characters the line has time for,
    // counted since allowanceAtUs_, and whether the last read dropped some.
    double characterUs_ = 0;
    double allowance_ = kBurstCharacters;
    int64_t allowanceAtUs_ = 0;
    bool dropped_ = false;
    // All the server's bytes (under mutex_): what it may still send, counted
    // since trafficAtUs_.
    double traffic_ = kTrafficBurstBytes;
    int64_t trafficAtUs_ = 0;
    int64_t lastDataMs_ = 0; // a data character sent or taken in
    // The round trip (under mutex_): known once measured.
    int64_t openedAtMs_ = 0, acceptedAtMs_ = 0;
    uint64_t settingAnswersAtAccept_ = 0;
    int roundTripMs_ = 0;
    bool roundTripKnown_ = false, answerMeasured_ = false;
    // The worker's: no read before floodedUntilMs_; a flood going on since
    // floodSinceMs_.
    int64_t floodedUntilMs_ = 0, floodSinceMs_ = 0;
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
