// Request and reply frames and the exchange with its deadlines and retries.
//
// A reply is taken only from bytes that arrive after the request is out and
// before its deadline. A failed attempt may leave its reply on its way: a
// retry asks the same question and may take it, but before the next request
// that differs the line is drained until it has been quiet for the longest
// time any reply may take, so a late reply is never taken as the answer to a
// later request. A retry waits only when bytes are still arriving; then the
// line is drained first.
#include "comms/Link.h"

#include "comms/LineFault.h"
#include "comms/SerialPort.h"
#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "platform/bios/Timer.h"
#include "platform/host/Clock.h"
#include "platform/pc/ComPorts.h"

#include <algorithm>
#include <cstring>

uint8_t TxFrame[kMaxFrame];
uint8_t RxFrame[kMaxFrame];

namespace {

constexpr uint64_t kMsPerExpectedByte = 20;
constexpr uint64_t kMsAddedOnce = 120;
constexpr unsigned kPauseBeforeSendMs = 1;

// Time allowed for a reply of `expected` bytes, from the moment the request
// has been handed to the UART, and the line's round trip (a distant port).
uint64_t ReplyTimeMs(int expected)
{
    return uint64_t(expected - 1) * kMsPerExpectedByte + kMsAddedOnce + uint64_t(pc::LineRoundTripMs(ComPort));
}

// Takes reply bytes one at a time until `expected` are in RxFrame or the
// deadline passes; woken by every byte the serial interrupt queues.
void CollectBytes(int& received, int expected, uint64_t deadlineMs)
{
    host::WaitUntil(
        [&] {
            while (received < expected) {
                int count = 1;
                ReadString(RxFrame + received, &count);
                if (count != 1)
                    return false;
                ++received;
            }
            return true;
        },
        deadlineMs);
}

void WaitTxEmpty()
{
    host::WaitUntil([] { return IsTxEmpty() != 0; }, host::kForever);
}

// A line still busy after this long carries no reply that could be trusted.
constexpr uint64_t kLongestDrainMs = 3000;

// The request whose attempt failed since the line was last drained
// (unsettledLength 0: none): a reply to it may still be on its way.
uint8_t unsettledFrame[kMaxFrame];
int unsettledLength = 0;

bool Unsettled(const uint8_t* frame, int length)
{
    return unsettledLength != 0 &&
           (length != unsettledLength || std::memcmp(frame, unsettledFrame, size_t(length)) != 0);
}

bool DiscardSome()
{
    uint8_t bytes[kMaxFrame];
    int count = kMaxFrame;
    ReadString(bytes, &count);
    return count > 0;
}

// Discards what arrives until nothing has come for the longest time a reply
// may take: no reply to an earlier attempt is left on its way. False when the
// line does not fall quiet within kLongestDrainMs (a flooding peer).
bool DrainLine()
{
    const uint64_t giveUp = host::NowMs() + kLongestDrainMs;
    while (host::WaitUntil(DiscardSome, host::NowMs() + ReplyTimeMs(kMaxFrame)))
        if (host::NowMs() >= giveUp)
            return false;
    unsettledLength = 0;
    return true;
}

// Whether a byte comes within the time allowed for one, and the line's round
// trip: a reply (or noise) still on its way.
bool BytesStillArriving()
{
    return host::WaitUntil(DiscardSome, host::NowMs() + kMsPerExpectedByte + uint64_t(pc::LineRoundTripMs(ComPort)));
}

int LengthByte() { return int(int8_t(RxFrame[2])); }

bool Attempt(const uint8_t* frame, int sendLength, int expectLength, bool acceptFF, int* replyBytes)
{
    bios::delay(kPauseBeforeSendMs);
    SendString(frame, sendLength);
    int expected = expectLength;
    bool extended = false;
    WaitTxEmpty();
    // The pager answers only once the whole request is in: what came before
    // belongs to no reply of this request.
    ClearRxBuffer();
    uint64_t deadline = host::NowMs() + ReplyTimeMs(expected);
    TimeReceivedRxByte = 0;
    int received = 0;
    CollectBytes(received, expected, deadline);
    if (received < expected) {
        int count = expected - received;
        ReadString(RxFrame + received, &count);
        received += count;
    }
    if (received >= 3 && LengthByte() > kMaxPayload)
        return false;
    if (received == expected) {
        int longer = LengthByte() - (expected - 4);
        if (longer < 0)
            return false; // the frame it announces ended before its length
        if (longer > 0) {
            extended = true;
            expected += longer;
            CollectBytes(received, expected, host::NowMs() + uint64_t(longer) * kMsPerExpectedByte);
        }
    }
    if (received != expected || RxFrame[0] != kFrameStart || RxFrame[1] != kReplyMarker)
        return false;
    if (extended && !(acceptFF && RxFrame[2] == 1 && RxFrame[3] == 0xFF))
        return false;
    if (FrameChecksum(RxFrame + 1, expected - 2) != RxFrame[expected - 1])
        return false;
    *replyBytes = expected;
    return true;
}

} // namespace

void ForgetLateReplies() { unsettledLength = 0; }

uint8_t FrameChecksum(const uint8_t* bytes, int count)
{
    uint8_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum ^= bytes[i];
    return uint8_t(~sum);
}

int ExchangeFrame(const uint8_t* frame, uint8_t* reply, int sendLength, int expectLength, int acceptFF)
{
    // A late reply to an earlier, different request must not answer this one.
    bool quiet = !Unsettled(frame, sendLength) || DrainLine();
    for (int attempt = 0; attempt < kExchangeAttempts && quiet; ++attempt) {
        int replyBytes = 0;
        if (Attempt(frame, sendLength, expectLength, acceptFF != 0, &replyBytes)) {
            // The caller's buffer is sized for the expected frame; a longer
            // accepted reply (the FFh form) brings nothing it needs.
            std::memcpy(reply, RxFrame, std::min(replyBytes, expectLength));
            return RESULT_OK;
        }
        ReportLineFault("a request got no intact reply");
        unsettledLength = std::min(sendLength, kMaxFrame);
        std::memcpy(unsettledFrame, frame, size_t(unsettledLength));
        // A retry asks the same question and goes out at once, unless bytes
        // are still arriving: sent into them it would be lost.
        if (attempt + 1 < kExchangeAttempts && BytesStillArriving())
            quiet = DrainLine();
    }
    RecordExitCode(PAGER_NOT_RESPONDING);
    if (quiet)
        Diagnose("the pager did not answer (%d attempts)", kExchangeAttempts);
    else
        Diagnose("the line did not fall quiet within %u ms", unsigned(kLongestDrainMs));
    return RESULT_PAGER_NOT_RESPONDING;
}

int SendPagerCommand(const uint8_t* payload, uint8_t* reply, int length, int replyLength, int acceptFF)
{
    if (length < 1 || length > kMaxPayload || replyLength < 0 || replyLength > kMaxPayload) {
        RecordExitCode(INTERNAL_FAILURE);
        return RESULT_PAGER_NOT_RESPONDING;
    }
    TxFrame[0] = kFrameStart;
    TxFrame[1] = kRequestMarker;
    TxFrame[2] = uint8_t(length);
    std::memcpy(TxFrame + 3, payload, length);
    TxFrame[3 + length] = FrameChecksum(TxFrame + 1, length + 2);
    int result = ExchangeFrame(TxFrame, reply, length + 4, replyLength + 4, acceptFF);
    if (result < 0)
        return result;
    std::memmove(reply, reply + 3, replyLength);
    return RESULT_OK;
}
