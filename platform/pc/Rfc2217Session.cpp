/*
 * Negotiates the telnet options, then sets up and follows the remote port, writing all it has to
 * say to out_. Feed drives the decoder, whose callbacks answer requests, count traffic and raise
 * the events. Settings and modem control given before the server accepts the COM-PORT-OPTION are
 * stored and queued on acceptance; later ones are queued at once. Counting the controls sent and
 * answered ties each modem-state report to the DTR and RTS change it follows.
 */
#include "platform/pc/Rfc2217Session.h"

namespace pc::rfc2217 {
namespace {

constexpr int64_t kQueryRepeatMs = 100; // a query left unanswered is asked again after this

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

// In half bits: 2 is one stop bit (code 1), 3 is one and a half (code 3), anything else counts as
// two (code 2).
uint8_t StopSizeCode(int stopHalfBits) { return stopHalfBits == 2 ? 1 : stopHalfBits == 3 ? 3 : 2; }

} // namespace

// The decoder's callbacks capture this, so a Session has to stay at the address where it was
// built.
Session::Session(Events events)
    : events_(std::move(events)), decoder_({[this](uint8_t b) {
                                                ++traffic_.data;
                                                if (events_.data)
                                                    events_.data(b);
                                            },
                                            [this](uint8_t verb, uint8_t option) { Negotiation(verb, option); },
                                            [this](const std::vector<uint8_t>& sub) { Subnegotiation(sub); }})
{
    // WantYes marks these as our own requests, so that the server's DO is taken as the answer and
    // not answered again.
    for (uint8_t option : {kOptionBinary, kOptionSga, kOptionComPort}) {
        AppendNegotiation(out_, kWill, option);
        us_[option] = Q::WantYes;
    }
    for (uint8_t option : {kOptionBinary, kOptionSga}) {
        AppendNegotiation(out_, kDo, option);
        him_[option] = Q::WantYes;
    }
}

void Session::Feed(const uint8_t* bytes, size_t count) { decoder_.Feed(bytes, count); }

void Session::Configure(const LineSettings& settings)
{
    settings_ = settings;
    if (accepted_)
        QueueSettings();
}

// A change of DTR or RTS is followed by a query: servers report the lines
// that follow them late, if at all; and preceded by one, for the lines as the
// change found them.
void Session::SetModemControl(bool dtr, bool rts)
{
    dtr_ = dtr;
    rts_ = rts;
    if (accepted_) {
        QueueQuery();
        QueueModemControl();
        QueueQuery();
    }
}

void Session::Transmit(uint8_t byte) { AppendData(out_, byte); }

void Session::QueryModemState(int64_t nowMs)
{
    // An open query from 1000 ms blocks another at 1099 but not at 1100; once answered, the next
    // may go at once.
    if (!accepted_ || (queryOpen_ && nowMs - queryAtMs_ < kQueryRepeatMs))
        return;
    queryAtMs_ = nowMs;
    QueueQuery();
}

Session::Traffic Session::Counts() const
{
    Traffic traffic = traffic_;
    traffic.oversizeBytes = decoder_.OversizeBytes();
    return traffic;
}

void Session::Negotiation(uint8_t verb, uint8_t option)
{
    ++traffic_.negotiations;
    if (!answerRequests_)
        return;
    // DO and DONT concern our side of the option, WILL and WONT the server's, and each side has
    // its own state.
    if (verb == kDo || verb == kDont)
        Answer(us_[option], verb == kDo, option, kWill, kWont);
    else
        Answer(him_[option], verb == kWill, option, kDo, kDont);
    if (option != kOptionComPort || (verb != kDo && verb != kDont))
        return;
    // The setup is queued once: accepted_ is never cleared, so after a later DONT both Accepted
    // and Refused are true.
    if (us_[option] == Q::Yes && !accepted_) {
        accepted_ = true;
        QueueControl(kControlNoFlowControl);
        AppendComPortCommand(out_, kSetLinestateMask, {kLineErrorBits});
        AppendComPortCommand(out_, kSetModemstateMask, {0xFF});
        QueueSettings();
        QueueModemControl();
        QueueQuery();
    } else if (us_[option] == Q::No) {
        refused_ = true;
    }
}

// One side of one option: a request (enable or disable) from the peer in
// state q; yes and no are the verbs of our answer.
void Session::Answer(Q& q, bool enable, uint8_t option, uint8_t yes, uint8_t no)
{
    if (enable) {
        if (q == Q::No) {
            bool agree = Wanted(option);
            q = agree ? Q::Yes : Q::No;
            // A WILL for an option not wanted gets DONT and the state stays No, so a repeat is
            // refused again.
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

void Session::Subnegotiation(const std::vector<uint8_t>& sub)
{
    // The shortest useful message is the option, the code and one value byte.
    if (sub.size() < 3 || sub[0] != kOptionComPort) {
        ++traffic_.otherSubnegotiations;
        return;
    }
    if (sub[1] == kNotifyModemstate + kServerOffset) {
        ++traffic_.modemStates;
        queryOpen_ = false;
        // The no-flow-control command counts too: if it is followed by DTR and RTS, three answers
        // must arrive before a report can reflect them. A report that comes earlier leaves this
        // false.
        linesFollowControl_ = controlsAnswered_ >= controlsSent_;
        // The upper four bits are the line levels, the lower four only flag changes.
        lines_ = uint8_t(sub[2] & 0xF0);
        if (events_.modemLines)
            events_.modemLines(uint8_t(sub[2] & 0xF0));
    } else if (sub[1] == kNotifyLinestate + kServerOffset) {
        ++traffic_.lineStates;
        if ((sub[2] & kLineErrorBits) && events_.lineErrors)
            events_.lineErrors(uint8_t(sub[2] & kLineErrorBits));
    } else if (sub[1] >= kSetBaudrate + kServerOffset && sub[1] <= kSetControl + kServerOffset) {
        ++traffic_.settingAnswers;
        // Answers are matched to controls by count alone. If the latest change began with control
        // 4, the fourth answer saves the last lines reported before it, or none if there was no
        // report.
        if (sub[1] == kSetControl + kServerOffset && ++controlsAnswered_ == changeFirstControl_)
            linesBeforeControl_ = lines_;
    } else {
        ++traffic_.otherSubnegotiations;
    }
}

void Session::QueueSettings()
{
    if (!settings_)
        return;
    const LineSettings& s = *settings_;
    // Four bytes, highest first: 9600 becomes 00 00 25 80. A rate of zero is left out, as the
    // protocol reads it as a question about the current rate.
    if (s.baud)
        AppendComPortCommand(out_, kSetBaudrate,
                             {uint8_t(s.baud >> 24), uint8_t(s.baud >> 16), uint8_t(s.baud >> 8), uint8_t(s.baud)});
    AppendComPortCommand(out_, kSetDatasize, {uint8_t(s.dataBits)});
    AppendComPortCommand(out_, kSetParity, {ParityCode(s.parity)});
    AppendComPortCommand(out_, kSetStopsize, {StopSizeCode(s.stopHalfBits)});
}

void Session::QueueModemControl()
{
    if (!dtr_ || !rts_)
        return;
    // Numbered before queuing: with 3 controls sent, DTR becomes 4 and RTS 5, and the snapshot
    // waits for answer 4.
    changeFirstControl_ = controlsSent_ + 1;
    linesBeforeControl_.reset();
    QueueControl(*dtr_ ? kControlDtrOn : kControlDtrOff);
    QueueControl(*rts_ ? kControlRtsOn : kControlRtsOff);
}

void Session::QueueControl(uint8_t value)
{
    ++controlsSent_;
    linesFollowControl_ = false;
    AppendComPortCommand(out_, kSetControl, {value});
}

void Session::QueueQuery()
{
    queryOpen_ = true;
    AppendComPortCommand(out_, kNotifyModemstate, {});
}

} // namespace pc::rfc2217
