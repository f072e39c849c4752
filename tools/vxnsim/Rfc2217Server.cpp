/*
 * Puts a simulated pager behind a Telnet connection that acts as a serial port. ServeRfc2217 reads
 * the socket and feeds a Decoder, whose callbacks hand data bytes, option negotiation and port
 * commands to a ServerLine. ServerLine passes them to the pager and is in turn the line on which
 * the pager sends and schedules its timers. Socket input and timer callbacks come on different
 * threads, so both take ServerLine::Lock first, and Close keeps a late timer from using a line
 * that is gone.
 */
#include "tools/vxnsim/Rfc2217Server.h"

#include "platform/host/Clock.h"
#include "platform/host/LoopbackSocket.h"
#include "platform/pc/Rfc2217Protocol.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace vxnsim {
namespace {

using namespace pc::rfc2217;

constexpr uint8_t kOptionEcho = 1;
constexpr uint8_t kSignature = 0, kPurgeData = 12;
constexpr uint8_t kControlRequestDtr = 7, kControlRequestRts = 10;
constexpr uint8_t kModemDeltaCts = 0x01;

// The server's end of the cable. Every call into the pager runs under one
// lock: the socket reader and the host clock's timer thread take turns.
class ServerLine final : public pc::DeviceLine {
public:
    ServerLine(int connection, SimulatedPager& pager) : connection_(connection), pager_(pager) {}

    // What one event of the pager sends goes out in one write.
    void Send(uint8_t byte, uint8_t lineErrors) override
    {
        if (lineErrors)
            AppendComPortCommand(sending_, kNotifyLinestate + kServerOffset, {lineErrors});
        AppendData(sending_, byte);
        // Bytes sent during a scheduled event wait for its end; a byte sent outside one goes out
        // at once.
        if (!inEvent_)
            FlushSending();
    }
    void SetModemLines(uint8_t lines) override
    {
        // The delta bit is set when CTS itself differs from the last state; a change of another
        // line is reported without it.
        uint8_t delta = (lines ^ modemLines_) & pc::kModemCts ? kModemDeltaCts : 0;
        modemLines_ = lines;
        NotifyModemState(delta);
    }
    void Schedule(uint64_t atMs, std::function<void()> fn) override
    {
        // The callback may run after the connection has ended and this line is destroyed, so it
        // holds a weak reference and tests that before it touches a member.
        std::weak_ptr<bool> alive = alive_;
        host::Schedule(atMs, [this, alive, fn = std::move(fn)] {
            std::lock_guard<std::recursive_mutex> guard(Lock());
            if (!alive.lock())
                return;
            inEvent_ = true;
            fn();
            if (!alive.lock())
                return;
            inEvent_ = false;
            FlushSending();
        });
    }

    // Shared by all connections, and recursive so that a thread already inside may take it again.
    static std::recursive_mutex& Lock()
    {
        static std::recursive_mutex lock;
        return lock;
    }
    void Close() { alive_.reset(); }
    bool Broken() const { return broken_; }

    void Data(uint8_t byte) { pager_.Received(byte); }
    void Negotiation(uint8_t verb, uint8_t option);
    void Subnegotiation(const std::vector<uint8_t>& sub);

private:
    // A write that fails (the client takes nothing for a while) ends the
    // connection: the reader stops at its next turn.
    void Write(const std::vector<uint8_t>& bytes)
    {
        if (!broken_ && !host::WriteSocket(connection_, bytes.data(), bytes.size())) {
            broken_ = true;
            host::ShutdownSocket(connection_);
        }
    }
    void FlushSending()
    {
        if (sending_.empty())
            return;
        Write(sending_);
        sending_.clear();
    }
    void NotifyModemState(uint8_t delta)
    {
        FlushSending(); // after the data sent before it
        std::vector<uint8_t> out;
        AppendComPortCommand(out, kNotifyModemstate + kServerOffset, {uint8_t(modemLines_ | delta)});
        Write(out);
    }
    void Answer(uint8_t command, const std::vector<uint8_t>& value)
    {
        std::vector<uint8_t> out;
        AppendComPortCommand(out, uint8_t(command + kServerOffset), value);
        Write(out);
    }

    int connection_;
    SimulatedPager& pager_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    pc::LineSettings settings_ = InterfaceLineSettings();
    bool dtr_ = false, rts_ = false;
    uint8_t modemLines_ = 0;
    // Atomic because the reader loop tests it without the lock while a timer callback may set it.
    std::atomic<bool> broken_{false};
    std::vector<uint8_t> sending_; // data of the pager's event under way
    bool inEvent_ = false;
};

void ServerLine::Negotiation(uint8_t verb, uint8_t option)
{
    // Echo is agreed to when the client asks the server to do it (DO); an offer by the client to
    // echo (WILL) is answered DONT. WONT and DONT add no answer.
    bool wanted = option == kOptionBinary || option == kOptionSga || option == kOptionComPort ||
                  (verb == kDo && option == kOptionEcho);
    std::vector<uint8_t> out;
    if (verb == kWill)
        AppendNegotiation(out, wanted ? kDo : kDont, option);
    else if (verb == kDo)
        AppendNegotiation(out, wanted ? kWill : kWont, option);
    Write(out);
}

void ServerLine::Subnegotiation(const std::vector<uint8_t>& sub)
{
    if (sub.size() < 2 || sub[0] != kOptionComPort)
        return;
    uint8_t command = sub[1];
    std::vector<uint8_t> value(sub.begin() + 2, sub.end());
    // A missing value reads as 0, which for data size, parity and stop size is outside the
    // accepted range, so the setting stays and the answer reports it. That lets a client ask for
    // the current value.
    uint8_t first = value.empty() ? 0 : value[0];
    bool format = true;
    switch (command) {
    case kSignature: Answer(command, {'v', 'x', 'n', 's', 'i', 'm'}); return;
    case kSetBaudrate:
        if (value.size() == 4) {
            // High byte first: 00h 00h 25h 80h is 9600. Zero leaves the rate alone.
            unsigned baud = unsigned(value[0]) << 24 | unsigned(value[1]) << 16 | unsigned(value[2]) << 8 | value[3];
            if (baud)
                settings_.baud = baud;
        }
        Answer(command, {uint8_t(settings_.baud >> 24), uint8_t(settings_.baud >> 16), uint8_t(settings_.baud >> 8),
                         uint8_t(settings_.baud)});
        break;
    case kSetDatasize:
        if (first >= 5 && first <= 8)
            settings_.dataBits = first;
        Answer(command, {uint8_t(settings_.dataBits)});
        break;
    case kSetParity:
        if (first >= 1 && first <= 5)
            settings_.parity = pc::Parity(first - 1);
        Answer(command, {uint8_t(int(settings_.parity) + 1)});
        break;
    case kSetStopsize:
        // Kept in half bits: code 1 is one stop bit (2), code 2 is two (4) and code 3 is one and a
        // half (3).
        if (first >= 1 && first <= 3)
            settings_.stopHalfBits = first == 1 ? 2 : first == 2 ? 4 : 3;
        Answer(command, {uint8_t(settings_.stopHalfBits == 2 ? 1 : settings_.stopHalfBits == 4 ? 2 : 3)});
        break;
    case kSetControl:
        format = false;
        if (first == kControlDtrOn || first == kControlDtrOff)
            dtr_ = first == kControlDtrOn;
        else if (first == kControlRtsOn || first == kControlRtsOff)
            rts_ = first == kControlRtsOn;
        // A request for the state is answered with the code of the current state; other codes are
        // echoed.
        if (first == kControlRequestDtr)
            first = dtr_ ? kControlDtrOn : kControlDtrOff;
        else if (first == kControlRequestRts)
            first = rts_ ? kControlRtsOn : kControlRtsOff;
        Answer(command, {first});
        pager_.ModemControl(dtr_, rts_);
        return;
    case kNotifyModemstate: NotifyModemState(0); return;
    case kSetLinestateMask:
    case kSetModemstateMask:
    case kPurgeData: Answer(command, {first}); return;
    default: return;
    }
    if (format)
        pager_.Configured(settings_);
}

} // namespace

void ServeRfc2217(int connection, SimulatedPager& pager, int idleLimitMs)
{
    auto line = std::make_unique<ServerLine>(connection, pager);
    Decoder decoder({[&](uint8_t b) { line->Data(b); },
                     [&](uint8_t verb, uint8_t option) { line->Negotiation(verb, option); },
                     [&](const std::vector<uint8_t>& sub) { line->Subnegotiation(sub); }});
    {
        std::lock_guard<std::recursive_mutex> guard(ServerLine::Lock());
        // The pager outlives its clients, so the format left by the last one is replaced before
        // the new line is connected.
        pager.Configured(InterfaceLineSettings());
        pager.Connected(*line);
    }
    uint8_t buffer[512];
    // The lock is not held while waiting, so timers can run in between. A wait that times out, a
    // broken line or a read of zero or less ends the loop.
    for (long got; host::WaitReadable(connection, idleLimitMs) > 0 && !line->Broken() &&
                   (got = host::ReadSocket(connection, buffer, sizeof buffer)) > 0;) {
        std::lock_guard<std::recursive_mutex> guard(ServerLine::Lock());
        decoder.Feed(buffer, size_t(got));
    }
    std::lock_guard<std::recursive_mutex> guard(ServerLine::Lock());
    // Done under the lock, so no callback is halfway through; one that comes later finds alive_
    // gone and returns. The guard is released before line is destroyed.
    line->Close();
}

void RefuseBusy(int connection)
{
    static const char kBusy[] = "vxnsim: busy with another client, try again later\r\n";
    host::WriteSocket(connection, reinterpret_cast<const uint8_t*>(kBusy), sizeof kBusy - 1);
    host::CloseSocket(connection);
}

} // namespace vxnsim
