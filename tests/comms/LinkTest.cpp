// The link on the virtual clock against a scripted peer (exact reply bytes)
// and the simulated pager (faults).
#include "comms/Link.h"
#include "comms/LinkRequests.h"
#include "comms/SerialPort.h"
#include "core/Station.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/Timer.h"
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "tests/support/LinkPeer.h"
#include "tests/support/StationFixture.h"
#include "tools/vxnsim/SimulatedPager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

// Eleven bytes make up a row reply: start byte, marker, length, seven payload bytes and checksum.
constexpr uint64_t kRowReadDeadlineMs = 320; // (11 - 1) x 20 + 120
// After a failed attempt, before a different request, the line must stay
// quiet for the longest time a reply may take, the largest frame's:
// (25 - 1) x 20 + 120.
constexpr uint64_t kDrainMs = 600;
// A retry asks the same question: it follows once no byte has come for the
// time allowed for one.
constexpr uint64_t kRetryQuietMs = 20;

// Builds the frame a request should have on the line. The length byte counts the payload only, and
// the checksum leaves out the start byte, hence data() + 1 and size() - 1.
Bytes Request(const Bytes& payload)
{
    Bytes frame{0x02, 0x02, uint8_t(payload.size())};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(FrameChecksum(frame.data() + 1, int(frame.size()) - 1));
    return frame;
}

// A reply frame with its checksum.
Bytes Reply(const Bytes& payload)
{
    // The second byte tells the direction: 0x00 in a reply, 0x02 in a request.
    Bytes frame{0x02, 0x00, uint8_t(payload.size())};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(FrameChecksum(frame.data() + 1, int(frame.size()) - 1));
    return frame;
}

// Takes the frame by value, so the shared kRowReply stays as it is.
Bytes WithLast(Bytes frame, uint8_t last)
{
    frame.back() = last;
    return frame;
}

// RowReadRequest fills the array and returns its length. The bytes are copied only after both
// arguments are evaluated, so the order of evaluation does not matter.
Bytes RowRead(int row)
{
    uint8_t payload[kMaxPayload];
    return Bytes(payload, payload + RowReadRequest(payload, row));
}

Bytes ProgModePayload()
{
    uint8_t payload[kMaxPayload];
    return Bytes(payload, payload + ProgrammingModeRequest(payload, kDefaultProgModeCode));
}

// Runs the link against a peer that records each request frame with its times and answers with the
// frames in queued first, then with reply. While reply is empty the peer stays silent, which is
// how the tests make an exchange fail.
class LinkTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        peer_ = std::make_shared<ScriptedPeer>();
        OpenLinkPort(peer_);
    }
    // Undoes SetUp in reverse order: the port is closed while the base fixture's set-up still
    // stands.
    void TearDown() override
    {
        CloseLinkPort();
        StationFixture::TearDown();
    }
    // The buffer has room for the payload and the four bytes around it. The 0xEE filling makes
    // bytes that were never written stand out.
    int Send(const Bytes& payload, int replyLength, int acceptFF)
    {
        reply_.assign(size_t(replyLength) + 4, 0xEE);
        return SendPagerCommand(payload.data(), reply_.data(), int(payload.size()), replyLength, acceptFF);
    }

    std::shared_ptr<ScriptedPeer> peer_;
    Bytes reply_;
};

TEST_F(LinkTest, RequestFrameCarriesTheChecksumOfItsBytesAfterTheFirst)
{
    peer_->reply = {0x02, 0x00, 0x00, 0xFF};
    ASSERT_EQ(Send({0x07, 0x00}, 0, 0), 0);
    ASSERT_EQ(peer_->requests.size(), 1u);
    // The last byte is the complement of the XOR of the bytes after the first: 02 ^ 02 ^ 07 ^ 00 =
    // 07, which gives F8.
    EXPECT_EQ(peer_->requests[0].bytes, (Bytes{0x02, 0x02, 0x02, 0x07, 0x00, 0xF8}));
}

// One reply, given to every attempt, and whether the link takes it. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct ReplyCase {
    const char* name;
    Bytes payload;
    int replyLength, acceptFF;
    Bytes reply;
    bool succeeds;
};

class ReplyFormTest : public LinkTest, public ::testing::WithParamInterface<ReplyCase> {};

// A refused reply is refused at each attempt, so a failing case uses up all kExchangeAttempts,
// while an accepted one takes a single request.
TEST_P(ReplyFormTest, AcceptsOnlyTheExpectedReplyFrame)
{
    const ReplyCase& c = GetParam();
    peer_->reply = c.reply;
    int result = Send(c.payload, c.replyLength, c.acceptFF);
    host::test::Advance(100); // the last request's final bytes are still on the line
    if (c.succeeds) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(peer_->requests.size(), 1u);
        EXPECT_EQ(DOSReturnCode, 0);
    } else {
        EXPECT_EQ(result, RESULT_PAGER_NOT_RESPONDING);
        EXPECT_EQ(peer_->requests.size(), size_t(kExchangeAttempts));
        EXPECT_EQ(DOSReturnCode, PAGER_NOT_RESPONDING);
    }
}

// Its checksum works out as FF: the length 07 and the XOR of 1 to 6, also 07, cancel out.
// BadChecksum changes only that byte, to FE.
const Bytes kRowReply = Reply({0x00, 1, 2, 3, 4, 5, 6});

// ShorterLength, NotAReplyMarker and NoStartByte have checksums that hold, so only the field in
// the name can get them refused. The reply FF with length 1 passes for the programming mode
// request, sent with acceptFF 1, and fails for the mode request, sent with 0.
INSTANTIATE_TEST_SUITE_P(
    Link, ReplyFormTest,
    ::testing::Values(
        ReplyCase{"ProgModeEmpty", ProgModePayload(), 0, 1, {0x02, 0x00, 0x00, 0xFF}, true},
        ReplyCase{"ProgModeFF", ProgModePayload(), 0, 1, {0x02, 0x00, 0x01, 0xFF, 0x01}, true},
        ReplyCase{"LongerForModeRequest", {0x07, 0x00}, 0, 0, {0x02, 0x00, 0x01, 0xFF, 0x01}, false},
        ReplyCase{"LongerNotFF", ProgModePayload(), 0, 1, {0x02, 0x00, 0x01, 0xFE, 0x00}, false},
        ReplyCase{"RowRead", RowRead(8), 7, 0, kRowReply, true},
        ReplyCase{"LengthByte22", RowRead(8), 7, 0, Reply(Bytes(22, 0x01)), false},
        // Eleven bytes whose checksum holds, but announcing six payload bytes.
        ReplyCase{"ShorterLength", RowRead(8), 7, 0, {0x02, 0x00, 0x06, 0x00, 1, 2, 3, 4, 5, 0xF8, 0x00}, false},
        ReplyCase{"NotAReplyMarker", RowRead(8), 7, 0, {0x02, 0x02, 0x07, 0x00, 1, 2, 3, 4, 5, 6, 0xFD}, false},
        ReplyCase{"NoStartByte", {0x07, 0x00}, 0, 0, {0x03, 0x00, 0x00, 0xFF}, false},
        ReplyCase{"BadChecksum", RowRead(8), 7, 0, WithLast(kRowReply, 0xFE), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkTest, RowReadReplyPayloadLandsAtTheStartOfTheBuffer)
{
    peer_->reply = kRowReply;
    ASSERT_EQ(Send(RowRead(8), 7, 0), 0);
    // Start byte, marker and length are not handed on: index 0 is the first payload byte.
    EXPECT_EQ(Bytes(reply_.begin(), reply_.begin() + 7), (Bytes{0x00, 1, 2, 3, 4, 5, 6}));
    // Polled byte by byte: done the moment the last byte is in.
    EXPECT_LE(host::NowMs(), peer_->requests[0].lastMs + 10 + 11 * 10);
}

TEST_F(LinkTest, ShortReplyIsWaitedForUntilTheDeadlineThenSentAgain)
{
    // Ten of the eleven bytes: only the checksum is missing, so the link cannot finish early and
    // has to wait out the deadline.
    peer_->queued = {Bytes(kRowReply.begin(), kRowReply.end() - 1)};
    peer_->reply = kRowReply;
    ASSERT_EQ(Send(RowRead(0), 7, 0), 0);
    ASSERT_EQ(peer_->requests.size(), 2u);
    uint64_t gap = peer_->requests[1].firstMs - peer_->requests[0].lastMs;
    EXPECT_GE(gap, kRowReadDeadlineMs + kRetryQuietMs);
    EXPECT_LE(gap, kRowReadDeadlineMs + kRetryQuietMs + 1 + 12); // the 1 ms pause and the first byte's time
}

TEST_F(LinkTest, SilentPagerGetsTenAttemptsOfTheFullDeadlineThen51)
{
    uint64_t start = host::NowMs();
    EXPECT_EQ(Send(RowRead(0), 7, 0), RESULT_PAGER_NOT_RESPONDING);
    EXPECT_EQ(DOSReturnCode, PAGER_NOT_RESPONDING);
    ASSERT_EQ(peer_->requests.size(), size_t(kExchangeAttempts));
    for (size_t i = 1; i < peer_->requests.size(); ++i) {
        uint64_t gap = peer_->requests[i].firstMs - peer_->requests[i - 1].lastMs;
        // From the last byte of one attempt to the first of the next: 320 ms deadline plus 20 ms
        // of quiet, so 340 to 353 ms.
        EXPECT_GE(gap, kRowReadDeadlineMs + kRetryQuietMs) << i;
        EXPECT_LE(gap, kRowReadDeadlineMs + kRetryQuietMs + 1 + 12) << i;
    }
    // Counted from the moment the transmit queue is empty, when the last
    // byte has just started on the line; reported at the last deadline.
    EXPECT_GE(host::NowMs() - peer_->requests.back().lastMs, kRowReadDeadlineMs - 10);
    EXPECT_LE(host::NowMs() - peer_->requests.back().lastMs, kRowReadDeadlineMs + 12);
    // An attempt also takes the time to send its frame, 16 bytes (twelve of payload, four around
    // it) at no more than 10 ms each. That makes 501 ms an attempt, 5010 ms for ten.
    EXPECT_LT(host::NowMs() - start, kExchangeAttempts * (kRowReadDeadlineMs + kRetryQuietMs + 1 + 16 * 10));
}

// Bytes still arriving after a failed attempt, however long they keep
// coming, hold the retry back until the line has been quiet for the longest
// reply.
TEST_F(LinkTest, ARetryIntoArrivingBytesWaitsUntilTheLineHasBeenQuietForTheLongestReply)
{
    // Ten good bytes, then 0x55 up to 100 in all. The quiet time counts from the end of this
    // noise, not from the deadline.
    Bytes shortThenNoise(kRowReply.begin(), kRowReply.end() - 1);
    shortThenNoise.resize(100, 0x55); // about 920 ms of bytes, well past the deadline
    peer_->queued = {shortThenNoise};
    peer_->reply = kRowReply;
    ASSERT_EQ(Send(RowRead(0), 7, 0), 0);
    ASSERT_EQ(peer_->requests.size(), 2u);
    EXPECT_GE(peer_->requests[1].firstMs, peer_->requests[0].lastMs + 10 + 100 * 9 + kDrainMs);
}

// After a failed exchange the same request goes out at once (a late reply
// answers the same question); a different one waits until the line has been
// quiet for the longest reply, so that no late reply is taken for it.
TEST_F(LinkTest, TheRequestAfterAFailedExchangeWaitsForAQuietLineOnlyWhenItDiffers)
{
    for (const bool differs : {false, true}) {
        SCOPED_TRACE(differs ? "different request" : "same request");
        peer_->requests.clear();
        peer_->reply.clear();
        EXPECT_EQ(Send(RowRead(0), 7, 0), RESULT_PAGER_NOT_RESPONDING);
        // A row reply does not say which row it belongs to, so the same frame serves rows 0, 8 and
        // 16. This is also why a late reply could pass for the answer to another row.
        peer_->reply = kRowReply;
        ASSERT_EQ(Send(RowRead(differs ? 8 : 0), 7, 0), 0);
        ASSERT_EQ(peer_->requests.size(), size_t(kExchangeAttempts) + 1);
        const uint64_t gap = peer_->requests.back().firstMs - peer_->requests[kExchangeAttempts - 1].lastMs;
        // The failed exchange returns at its last deadline, so the same request follows after
        // about 320 ms and a different one after 320 + 600 = 920 ms.
        const uint64_t quiet = kRowReadDeadlineMs + (differs ? kDrainMs : 0);
        EXPECT_GE(gap, quiet);
        EXPECT_LE(gap, quiet + 1 + 12);
        // Once drained, a further different request goes out at once.
        host::test::Advance(100);
        const uint64_t before = host::NowMs();
        ASSERT_EQ(Send(RowRead(16), 7, 0), 0);
        // When the same request was repeated no drain has taken place yet, so the bound leaves
        // room for one, 613 ms; after a drain it is 13 ms.
        EXPECT_LE(peer_->requests.back().firstMs - before, differs ? 1u + 12 : kDrainMs + 1 + 12);
    }
}

// A peer that answers a request with bytes at the line's rate for a minute.
class FloodingPeer final : public pc::LineDevice {
public:
    size_t requestBytes = 0;
    void Connected(pc::DeviceLine& line) override { line_ = &line; }
    // Only the first byte starts the flood; the later ones are just counted, which shows how many
    // frames were sent.
    void Received(uint8_t) override
    {
        if (requestBytes++ == 0)
            Flood(host::NowMs() + 60000);
    }
    void ModemControl(bool, bool) override {}

private:
    // Sends one byte and schedules itself again 9 ms later, about the time of a byte at 1200 baud,
    // so the line has no quiet gap. The end time keeps the chain of events finite.
    void Flood(uint64_t untilMs)
    {
        line_->Send(0x55);
        if (host::NowMs() < untilMs)
            line_->Schedule(host::NowMs() + 9, [this, untilMs] { Flood(untilMs); });
    }
    pc::DeviceLine* line_ = nullptr;
};

TEST_F(LinkTest, ALineThatNeverFallsQuietEndsTheExchange)
{
    // SetUp has already opened the port with the scripted peer, which must make way for this one.
    CloseLinkPort();
    auto flood = std::make_shared<FloodingPeer>();
    OpenLinkPort(flood);
    const uint64_t start = host::NowMs();
    EXPECT_EQ(Send(RowRead(0), 7, 0), RESULT_PAGER_NOT_RESPONDING);
    EXPECT_EQ(flood->requestBytes, Request(RowRead(0)).size()) << "no attempt into the noise";
    // Far less than the minute of flooding, so the exchange ends because the link gives up, not
    // because the noise stops.
    EXPECT_LT(host::NowMs() - start, 4000u) << "virtual time: the drain gives up";
}

// Replies that differ in one row byte, each with a checksum that holds, so that only comparing
// them can tell them apart.
Bytes RowReply(uint8_t first) { return Reply({0x00, first, 2, 3, 4, 5, 6}); }

// The agreeing replies need not follow each other: with 1, 2, 1 the third matches the first and
// the read ends after three requests. Ten different replies use up the attempts and end as a pager
// not responding, though each was intact.
TEST_F(LinkTest, AReadIsTakenWhenTwoRepliesAgreeOrOneGivesWhatWasExpected)
{
    const uint8_t expected[kRowBytes] = {7, 2, 3, 4, 5, 6};
    struct Case {
        const char* name;
        std::vector<uint8_t> firstBytes; // of the replies, in order
        bool withExpected;
        size_t requests;
        int result;
        uint8_t taken;
    } cases[] = {
        {"TwoAlike", {1, 1}, false, 2, 0, 1},
        {"AgreeingWithAnEarlierOne", {1, 2, 1}, false, 3, 0, 1},
        {"TheExpectedAtOnce", {7}, true, 1, 0, 7},
        {"NeverAlike", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false, 10, RESULT_PAGER_NOT_RESPONDING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer_->requests.clear();
        peer_->queued.clear();
        for (uint8_t first : c.firstBytes)
            peer_->queued.push_back(RowReply(first));
        // The exit code keeps the first error it is given, so a leftover from the case before
        // would hide this one's.
        DOSReturnCode = 0;
        uint8_t payload[kMaxPayload], row[kRowBytes] = {};
        EXPECT_EQ(
            ReadConfirmed(payload, RowReadRequest(payload, 8), row, kRowBytes, c.withExpected ? expected : nullptr),
            c.result);
        EXPECT_EQ(peer_->requests.size(), c.requests);
        if (c.result == 0) {
            EXPECT_EQ(row[0], c.taken);
        } else {
            EXPECT_EQ(DOSReturnCode, PAGER_NOT_RESPONDING);
        }
        host::test::Advance(100);
    }
}

TEST_F(LinkTest, FirstErrorExitCodeStaysWhenThePagerLaterFails)
{
    DOSReturnCode = FILE_IO_ERROR;
    // The caller still learns of the failure from the result; only the exit code keeps the earlier
    // error.
    EXPECT_EQ(Send({0x0F}, 0, 0), RESULT_PAGER_NOT_RESPONDING);
    EXPECT_EQ(DOSReturnCode, FILE_IO_ERROR);
}

// 30 ticks are about 1.65 s at 18.2 ticks a second. The 100 ms steps let the nine bytes of a
// frame, about 83 ms, cross the line before the requests are counted.
TEST_F(LinkTest, KeepaliveSendsAtMostOneFrameEvery30Ticks)
{
    SetKeepalive(1);
    EXPECT_EQ(Keepalive(0), -1);
    host::test::Advance(1000); // about 18 ticks
    EXPECT_EQ(Keepalive(0), -1);
    host::test::Advance(100);
    ASSERT_EQ(peer_->requests.size(), 1u);
    EXPECT_EQ(peer_->requests[0].bytes, Request(ProgModePayload()));
    // The ready-made frame in EnterProgModeMsg must match what the request builder gives for the
    // same code.
    EXPECT_EQ(Bytes(EnterProgModeMsg, EnterProgModeMsg + kEnterProgModeMsgSize), Request(ProgModePayload()));
    host::test::Advance(800); // 31 ticks since the first frame
    Keepalive(0);
    host::test::Advance(100);
    EXPECT_EQ(peer_->requests.size(), 2u);
}

TEST_F(LinkTest, KeepaliveOffSendsNothingButStillGivesThePrintScreenKeyOnce)
{
    SetKeepalive(0);
    PrintScreenFlag = 1;
    // About 91 ticks, well past the 30 of the interval, so the silence comes from the keepalive
    // being off.
    host::test::Advance(5000);
    EXPECT_EQ(Keepalive(0), KEY_CTRL_PRTSC);
    EXPECT_EQ(Keepalive(0), -1);
    host::test::Advance(100);
    EXPECT_TRUE(peer_->requests.empty());
}

TEST_F(LinkTest, ProgrammingModeCodeComesFromTheSetting)
{
    host::test::SetSetting("VXN_PROGMODE_CODE", "0102a0FF");
    SetKeepalive(1);
    host::test::Advance(2000);
    Keepalive(0);
    host::test::Advance(100);
    ASSERT_EQ(peer_->requests.size(), 1u);
    // The payload is a zero byte and the four code bytes in the order of the text; digits of
    // either case are taken.
    EXPECT_EQ(peer_->requests[0].bytes, Request({0x00, 0x01, 0x02, 0xA0, 0xFF}));
}

TEST(ProgModeCodeTest, TakesExactlyEightHexDigits)
{
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"5AA53CC3", true},  {"0102a0ff", true}, {"5AA53CC", false}, {"5AA53CC30", false},
                 {"5AA53CG3", false}, {"", false},        {"0x5AA53C", false}};
    for (const Case& c : cases) {
        // The known start values show whether a refused text touched the result. "5AA53CG3" goes
        // wrong only at its seventh digit, and byte 0 must still be 1.
        uint8_t code[4] = {1, 2, 3, 4};
        EXPECT_EQ(ParseProgModeCode(c.text, code), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_EQ(code[0], 1) << c.text;
        }
    }
}

TEST_F(LinkTest, TickClockKeepsRisingAcrossMidnights)
{
    host::test::UseVirtualClock(24ull * 3600 * 1000 - 1000); // a second before midnight
    // Both are globals that an earlier test may have moved on.
    LastTime = DayOffset = 0;
    uint32_t before = GetCurrentTime();
    for (int day = 1; day <= 2; ++day) {
        host::test::Advance(2000);
        uint32_t after = GetCurrentTime();
        // The BIOS count starts again at midnight, and DayOffset makes up for it by one day's
        // ticks each time. Two seconds are about 36 ticks, within the 40 allowed.
        EXPECT_GT(after, before);
        EXPECT_LT(after - before, 40u); // two seconds, not a day
        EXPECT_EQ(DayOffset, uint32_t(day) * bios::kTicksPerDay);
        // Together with the two seconds above this makes a full day, so the next pass starts a
        // second before midnight again.
        host::test::Advance(24ull * 3600 * 1000 - 2000);
        before = GetCurrentTime();
    }
}

// Against the simulated pager.
class LinkSimTest : public StationFixture {
protected:
    void Open(const std::string& options)
    {
        std::string error;
        pager_ = vxnsim::SimulatedPager::Create(options, &error);
        ASSERT_TRUE(pager_) << error;
        OpenLinkPort(pager_);
    }
    // A test may have closed the port already, as RetriesRideOutNoiseOnTheLine does, so
    // CloseLinkPort has to bear a second call.
    void TearDown() override
    {
        CloseLinkPort();
        StationFixture::TearDown();
    }
    // The first payload byte comes before the row's data, hence reply + 1. The copy is made
    // whatever the result, so data counts only when 0 is returned.
    int ReadRow(int row, uint8_t* data)
    {
        uint8_t payload[kMaxPayload], reply[kMaxFrame];
        int result = SendPagerCommand(payload, reply, RowReadRequest(payload, row), kRowReadReply, 0);
        std::memcpy(data, reply + 1, kRowBytes);
        return result;
    }
    std::shared_ptr<vxnsim::SimulatedPager> pager_;
};

TEST_F(LinkSimTest, ThreeBadChecksumsThenTheFourthAttemptSucceeds)
{
    Open("badsum=3");
    // Puts the row straight into the pager's memory, without the link; a row's number is its byte
    // address there.
    std::memcpy(pager_->Bus().Config().data() + 16, "\x11\x22\x33\x44\x55\x66", 6);
    uint8_t row[kRowBytes];
    ASSERT_EQ(ReadRow(16, row), 0);
    EXPECT_EQ(Bytes(row, row + 6), (Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));
    // Three replies with bad checksums and the good one make four requests.
    EXPECT_EQ(pager_->Interface().Counts().requests, 4);
}

TEST_F(LinkSimTest, EnterProgrammingModeAndRowWriteThenRead)
{
    Open("");
    ASSERT_EQ(EnterProgrammingMode(), 0);
    EXPECT_TRUE(pager_->Interface().InProgrammingMode());
    EXPECT_EQ(pager_->Bus().SetupRegister(), 0x02);
    const uint8_t data[kRowBytes] = {9, 8, 7, 6, 5, 4};
    uint8_t payload[kMaxPayload], reply[kMaxFrame], row[kRowBytes];
    // A row write is acknowledged by an empty reply, so the length expected is 0; the read that
    // follows shows that the bytes arrived.
    ASSERT_EQ(SendPagerCommand(payload, reply, RowWriteRequest(payload, 56, data), 0, 0), 0);
    ASSERT_EQ(ReadRow(56, row), 0);
    EXPECT_EQ(Bytes(row, row + 6), Bytes(data, data + 6));
}

// The pager stays silent on a code it does not know, so to the station a wrong code looks just
// like a missing pager.
TEST_F(LinkSimTest, WrongProgrammingModeCodeIsNotAnswered)
{
    Open("code=01020304");
    EXPECT_EQ(EnterProgrammingMode(), RESULT_PAGER_NOT_RESPONDING);
    EXPECT_EQ(DOSReturnCode, PAGER_NOT_RESPONDING);
    EXPECT_EQ(pager_->Interface().Counts().programmingMode, 0);
}

// Faults the retries ride out; the line error is reported by the driver but
// not examined by the link.
TEST_F(LinkSimTest, RetriesRideOutNoiseOnTheLine)
{
    // The random faults carry a fixed seed, so each run meets the same ones.
    const char* faults[] = {"noanswer=2",       "lineerror=1",         "delay=100",
                            "drop=0.02,seed=7", "corrupt=0.02,seed=3", "ackff"};
    for (const char* f : faults) {
        SCOPED_TRACE(f);
        Open(f);
        ASSERT_EQ(EnterProgrammingMode(), 0);
        uint8_t row[kRowBytes];
        for (int r = 0; r < 64; r += 8)
            ASSERT_EQ(ReadRow(r, row), 0) << r;
        // Attempts that fail leave no trace in the exit code as long as a later one succeeds.
        EXPECT_EQ(DOSReturnCode, 0);
        CloseLinkPort();
    }
}

TEST_F(LinkSimTest, WaitLineIdleLetsTheLineFallQuiet)
{
    Open("");
    SetKeepalive(1);
    host::test::Advance(2000);
    Keepalive(0); // its reply is never read
    uint64_t start = host::NowMs();
    WaitLineIdle();
    EXPECT_GE(host::NowMs() - start, 200u);
    uint8_t byte;
    // The count goes in as the number of bytes wanted and comes back as the number received: 0
    // shows that the unread keepalive reply is gone.
    int count = 1;
    ReadString(&byte, &count);
    EXPECT_EQ(count, 0);
}

} // namespace
