#include "tools/vxnsim/SimulatedPager.h"

#include "platform/host/Clock.h"

#include <algorithm>
#include <cmath>

namespace vxnsim {
namespace {

bool SameFormat(const pc::LineSettings& a, const pc::LineSettings& b)
{
    return a.baud == b.baud && a.dataBits == b.dataBits && a.parity == b.parity && a.stopHalfBits == b.stopHalfBits;
}

// A count of "next N" faults: true while one is left, using it up.
bool TakeOne(long& count)
{
    if (count == 0)
        return false;
    if (count > 0)
        --count;
    return true;
}

// Whether a one-frame fault falls on this frame, counting it.
bool FallsOnThis(OneFrameFault& fault) { return fault.in > 0 && --fault.in == 0; }

} // namespace

pc::LineSettings InterfaceLineSettings()
{
    pc::LineSettings s;
    s.baud = 1200;
    s.dataBits = 8;
    s.parity = pc::Parity::None;
    s.stopHalfBits = 4;
    return s;
}

std::shared_ptr<SimulatedPager> SimulatedPager::Create(const std::string& options, std::string* error)
{
    SimOptions parsed;
    if (!ParseSimOptions(options, &parsed, error))
        return nullptr;
    auto pager = std::make_shared<SimulatedPager>(parsed);
    if (!pager->Load(error))
        return nullptr;
    return pager;
}

SimulatedPager::SimulatedPager(const SimOptions& options)
    : bus_(options.promptsBusAddress, options.promptsSize, options.configFile, options.promptsFile),
      interface_(bus_, options.code, options.answerFF), faults_(options.faults), random_(options.seed),
      characterMs_(pc::CharacterTimeUs(InterfaceLineSettings()) / 1000.0)
{
}

void SimulatedPager::Connected(pc::DeviceLine& line)
{
    line_ = &line;
    UpdateCts();
}

void SimulatedPager::Configured(const pc::LineSettings& settings)
{
    formatMatches_ = SameFormat(settings, InterfaceLineSettings());
    receiver_.Reset();
}

void SimulatedPager::ModemControl(bool, bool rts)
{
    rts_ = rts;
    UpdateCts();
}

void SimulatedPager::UpdateCts()
{
    bool cts = faults_.cts == Faults::Cts::StuckOn || (faults_.cts == Faults::Cts::FollowsRts && rts_);
    if (line_)
        line_->SetModemLines(cts ? pc::kModemCts : 0);
}

bool SimulatedPager::Chance(double rate)
{
    return rate > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < rate;
}

void SimulatedPager::Received(uint8_t byte)
{
    ++counts_.bytesIn;
    // A byte ends no sooner than one character time after the one before,
    // even when the client hands a burst over (RFC 2217 clients need not pace).
    lastInMs_ = std::max(double(host::NowMs()), lastInMs_ + characterMs_);
    // Bytes in another format are noise to the interface.
    if (!formatMatches_ || Chance(faults_.dropRate))
        return;
    if (Chance(faults_.corruptRate))
        byte ^= uint8_t(1 + random_() % 255);
    switch (receiver_.Feed(byte, uint64_t(std::ceil(lastInMs_)))) {
    case RequestReceiver::Result::Dropped: ++counts_.framesDropped; break;
    case RequestReceiver::Result::Request: {
        // A twin corruption changes a payload byte and the checksum alike, so
        // the frame was taken as good.
        std::vector<uint8_t> payload = receiver_.Payload();
        if (FallsOnThis(faults_.twinRequest) && size_t(faults_.twinRequest.argument) < payload.size())
            payload[size_t(faults_.twinRequest.argument)] ^= faults_.twinRequest.change;
        if (auto reply = interface_.Handle(payload); reply && !TakeOne(faults_.noAnswer))
            Reply(*reply, lastInMs_);
        break;
    }
    case RequestReceiver::Result::Pending: break;
    }
}

// The reply starts when the request is in (plus any delay). Its bytes are
// handed over together when the first one's last stop bit has gone; the PC's
// UART takes them in one character time apart. A dropped byte leaves no gap.
void SimulatedPager::Reply(const std::vector<uint8_t>& payload, double requestEndMs)
{
    std::vector<uint8_t> frame = ReplyFrame(payload);
    if (TakeOne(faults_.badChecksum))
        frame.back() = uint8_t(~frame.back());
    const size_t twinAt = 3 + size_t(faults_.twinReply.argument);
    if (FallsOnThis(faults_.twinReply) && twinAt + 1 < frame.size()) {
        frame[twinAt] ^= faults_.twinReply.change;
        frame.back() ^= faults_.twinReply.change;
    }
    uint8_t firstErrors = TakeOne(faults_.lineErrors) ? pc::kLineFraming : 0;
    ++counts_.replies;
    double startMs = requestEndMs + faults_.delayMs;
    if (faults_.jitterMs > 0)
        startMs += std::uniform_real_distribution<double>(0, faults_.jitterMs)(random_);
    if (FallsOnThis(faults_.lateReply))
        startMs += faults_.lateReply.argument;
    std::vector<std::pair<uint8_t, uint8_t>> sent; // byte, line errors
    for (size_t i = 0; i < frame.size(); ++i) {
        if (Chance(faults_.dropRate))
            continue;
        uint8_t byte = frame[i];
        if (Chance(faults_.corruptRate))
            byte ^= uint8_t(1 + random_() % 255);
        sent.emplace_back(byte, i == 0 ? firstErrors : 0);
    }
    if (sent.empty())
        return;
    uint64_t doneMs = uint64_t(std::ceil(startMs + characterMs_));
    line_->Schedule(doneMs, [this, sent = std::move(sent)] {
        for (auto [byte, errors] : sent) {
            ++counts_.bytesOut;
            line_->Send(byte, errors);
        }
    });
}

void InstallSimulatedPager()
{
    pc::SetLineDeviceFactory([](const std::string& options, std::string* error) -> std::shared_ptr<pc::LineDevice> {
        return SimulatedPager::Create(options, error);
    });
}

namespace {
// Linked in whole (vxntool): sim lines get the pager without a call.
const bool installed = (InstallSimulatedPager(), true);
} // namespace

} // namespace vxnsim
