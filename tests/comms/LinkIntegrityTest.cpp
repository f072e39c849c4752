// Faults the checksum does not see, replies that come too late and a pager
// that falls silent, placed on chosen frames of command-mode runs: a run
// ends 0 only with the pager and the output file exactly right, what a fault
// changed where the command does not write put back; and the frames of clean
// runs.
#include "tests/soak/CommandModeStation.h"

#include "comms/Link.h"
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "tests/support/LinkPeer.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using RequestList = std::vector<Bytes>;

size_t FirstReadOfRow(const RequestList& requests, int row)
{
    size_t i = 0;
    while (i < requests.size() && !IsRowRead(requests[i], row))
        ++i;
    return i;
}

// The reset sequence reads a row just before its first row write, which
// follows the eight rows written by programming.
size_t RestartRowRead(const RequestList& requests)
{
    int writes = 0;
    for (size_t i = 0; i < requests.size(); ++i)
        if (IsRowWrite(requests[i]) && ++writes == 9)
            return i - 1;
    return requests.size();
}

size_t LastRowWrite(const RequestList& requests)
{
    size_t last = requests.size();
    for (size_t i = 0; i < requests.size(); ++i)
        if (IsRowWrite(requests[i]))
            last = i;
    return last;
}

size_t RowWriteOf(const RequestList& requests, int row)
{
    size_t i = 0;
    while (i < requests.size() && !(IsRowWrite(requests[i]) && requests[i][4] == row))
        ++i;
    return i;
}

size_t FirstPromptQuadRead(const RequestList& requests)
{
    size_t i = 0;
    while (i < requests.size() && !IsPromptQuadRead(requests[i]))
        ++i;
    return i;
}

size_t PromptFlagWrite(const RequestList& requests)
{
    size_t i = 0;
    while (i < requests.size() &&
           !(requests[i].size() == 6 && requests[i][0] == 0x05 && requests[i][1] == 3 && requests[i][2] != 0x4E))
        ++i;
    return i;
}

// The Nth row write (1 the first).
size_t NthRowWrite(const RequestList& requests, int n)
{
    for (size_t i = 0; i < requests.size(); ++i)
        if (IsRowWrite(requests[i]) && --n == 0)
            return i;
    return requests.size();
}

// A request by kind, for frame lists that read as the sequences do.
std::string Describe(const Bytes& p)
{
    if (p == Bytes{0x0F})
        return "release";
    if (p[0] == 0x00)
        return "programming mode";
    if (p[0] == 0x07)
        return "mode";
    if (p.size() == 6 && p[2] == 0x4E)
        return "set-up";
    if (p.size() == 12)
        return "read " + std::to_string(p[4]);
    if (p.size() == 15)
        return "write " + std::to_string(p[4]);
    const bool read = p[1] == 2;
    return std::string(read ? "prompt read " : "prompt write ") + std::to_string(read ? p[6] - 0x80 : p[1] - 2);
}

std::vector<std::string> Describe(const RequestList& requests)
{
    std::vector<std::string> kinds;
    for (const Bytes& request : requests)
        kinds.push_back(Describe(request));
    return kinds;
}

// Six bytes as the diagnostics write them: "01 4F 00 12 34 56".
std::string Hex(const uint8_t* bytes)
{
    std::string text;
    for (int i = 0; i < 6; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", bytes[i]);
        text += byte;
    }
    return text;
}

class LinkIntegrityTest : public CommandModeStation {
protected:
    void SetUp() override
    {
        CommandModeStation::SetUp();
        erased_ = Images();
        ASSERT_EQ(Run(CMD_PROGRAM), SUCCESSFUL_COMPLETION);
        programmed_ = Images();
        ASSERT_EQ(Run(CMD_READ), SUCCESSFUL_COMPLETION);
        readFile_ = OutputFile();
        ASSERT_FALSE(readFile_.empty());
    }

    // The command's exit code, with what its diagnostics said.
    int RunTold(int command, std::string* told)
    {
        host::test::SetSetting("VXN_DIAGNOSTICS", "1");
        testing::internal::CaptureStderr();
        const int exitCode = Run(command);
        *told = testing::internal::GetCapturedStderr();
        return exitCode;
    }

    PagerImages erased_, programmed_;
    std::string readFile_;
};

struct TwinCase {
    const char* name;
    int command;
    bool onRequest; // else on the reply
    std::function<size_t(const RequestList&)> frame;
    int payloadByte;
    int exitCode;
};

TEST_F(LinkIntegrityTest, CorruptionsTheChecksumDoesNotSeeNeverEndWithSuccess)
{
    const TwinCase cases[] = {
        // Row byte 1 of the row holding the test mode flag: the serial number.
        {"RestartRowRead", CMD_PROGRAM, false, RestartRowRead, 2, SUCCESSFUL_COMPLETION},
        {"RestartWriteBack", CMD_PROGRAM, true, LastRowWrite, 9, DATA_ITEM_MISMATCH},
        // EEPROM byte 53 holds no item: only the written row shows the change.
        {"RowWriteOutsideTheItems", CMD_PROGRAM, true, [](const RequestList& r) { return RowWriteOf(r, 48); }, 13,
         DATA_ITEM_MISMATCH},
        // EEPROM byte 51: item 107. The first reply, contradicted by the
        // two after it, may have been the pager's: in doubt.
        {"RowReadReply", CMD_READ, false, [](const RequestList& r) { return FirstReadOfRow(r, 48); }, 4,
         PAGER_NOT_RESPONDING},
        // The reset writes back the prompt details it has read: in doubt
        // as the row.
        {"PromptDetailReply", CMD_RESET, false, FirstPromptQuadRead, 1, PAGER_NOT_RESPONDING},
    };
    for (const TwinCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PagerImages& from = c.command == CMD_PROGRAM ? erased_ : programmed_;
        const RequestList clean = CleanRunRequests(c.command, from);
        const size_t target = c.frame(clean);
        ASSERT_LT(target, clean.size());
        SetImages(from);
        (c.onRequest ? Faults().twinRequest : Faults().twinReply) = {long(target) + 1, c.payloadByte};
        EXPECT_EQ(Run(c.command), c.exitCode);
        if (c.exitCode != DATA_ITEM_MISMATCH) {
            EXPECT_TRUE(Images() == programmed_);
        }
        if (c.exitCode == SUCCESSFUL_COMPLETION) {
            if (c.command != CMD_PROGRAM) {
                EXPECT_EQ(OutputFile(), readFile_);
            }
        }
    }
}

// A reply that misses its deadline, only just, costs a retry; it is never
// taken as the answer to the retry or to the next row.
TEST_F(LinkIntegrityTest, AReplyJustPastItsDeadlineIsNeverTakenForALaterRequest)
{
    // Late enough for the reply's last byte, or its first, to arrive just
    // after the deadline of 320 ms.
    for (int lateMs : {215, 320}) {
        for (int row = 0; row < 64; row += 8) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", " << lateMs << " ms late");
            const RequestList clean = CleanRunRequests(CMD_READ, programmed_);
            const size_t before = Requests().size();
            Faults().lateReply = {long(FirstReadOfRow(clean, row)) + 1, lateMs};
            EXPECT_EQ(Run(CMD_READ), SUCCESSFUL_COMPLETION);
            EXPECT_EQ(OutputFile(), readFile_);
            EXPECT_TRUE(Images() == programmed_);
            EXPECT_GT(Requests().size() - before, clean.size()) << "the late reply cost no retry";
        }
    }
}

// The soak's stray writes, crafted on one frame: a read turned into a write
// of its row address into the row addressed before it, or a write sent again
// after a late reply whose copy has its address changed. Each lands where the
// command does not write; the command has seen a line fault, reads back what
// it read or wrote, and puts back what the line changed. A read without a
// row it expects is left in doubt by its first reply (the other row's bytes).
struct StrayCase {
    const char* name;
    int command;
    std::function<size_t(const RequestList&)> frame;
    bool copy; // the fault falls on a copy of the frame, sent after its reply came late
    int payloadByte;
    std::function<uint8_t(const Bytes&)> change;
    int exitCode;
};

TEST_F(LinkIntegrityTest, AStrayWriteWhereTheCommandDoesNotWriteIsPutBack)
{
    const auto rowReadIntoWrite = [](const Bytes&) { return uint8_t(0x07 ^ 0x0A); };
    const auto otherRow = [](const Bytes&) { return uint8_t(0x10); };
    const auto promptAddress7 = [](const Bytes& write) { return uint8_t(write[3] ^ 7); };
    // The restart's third row write puts item 166's row (32) back; its copy
    // lands in row 48.
    const auto restoreOf166 = [](int writesBefore) {
        return [writesBefore](const RequestList& r) { return NthRowWrite(r, writesBefore + 3); };
    };
    const StrayCase cases[] = {
        {"ReadTurnedIntoAWrite", CMD_READ, [](const RequestList& r) { return FirstReadOfRow(r, 16); }, false, 3,
         rowReadIntoWrite, PAGER_NOT_RESPONDING},
        {"VerifyReadTurnedIntoAWrite", CMD_RDVERIFY, [](const RequestList& r) { return FirstReadOfRow(r, 16); }, false,
         3, rowReadIntoWrite, SUCCESSFUL_COMPLETION},
        {"ProgramRestartWriteCopied", CMD_PROGRAM, restoreOf166(8), true, 4, otherRow, SUCCESSFUL_COMPLETION},
        {"ResetRestartWriteCopied", CMD_RESET, restoreOf166(0), true, 4, otherRow, SUCCESSFUL_COMPLETION},
        // The texts are verified before the detail flag is written.
        {"DetailFlagCopiedIntoTheTexts", CMD_PROGRAM_PROMPTS, PromptFlagWrite, true, 3, promptAddress7,
         SUCCESSFUL_COMPLETION},
    };
    const PagerImages prompted = (CleanRunRequests(CMD_PROGRAM_PROMPTS, erased_), Images());
    for (const StrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool programs = c.command == CMD_PROGRAM || c.command == CMD_PROGRAM_PROMPTS;
        const PagerImages& from = programs ? erased_ : programmed_;
        const PagerImages& right = c.command == CMD_PROGRAM_PROMPTS ? prompted : programmed_;
        const RequestList clean = CleanRunRequests(c.command, from);
        const size_t target = c.frame(clean);
        ASSERT_LT(target, clean.size());
        SetImages(from);
        if (c.copy)
            Faults().lateReply = {long(target) + 1, 400};
        Faults().twinRequest = {long(target) + 1 + c.copy, c.payloadByte, c.change(clean[target])};
        EXPECT_EQ(Run(c.command), c.exitCode);
        EXPECT_TRUE(Images() == right);
        if (!programs && c.command != CMD_RDVERIFY) {
            EXPECT_EQ(OutputFile(), readFile_);
        }
    }
}

TEST_F(LinkIntegrityTest, APagerThatCannotBePutBackEndsWithTheLinksExitCode)
{
    const RequestList clean = CleanRunRequests(CMD_READ, programmed_);
    SetImages(programmed_);
    Faults().twinRequest = {long(FirstReadOfRow(clean, 16)) + 1, 3, 0x07 ^ 0x0A};
    // Silent once READ has its last reply: the prompt details read twice.
    const size_t before = Requests().size();
    AfterEachByte([&] {
        const RequestList sent = Requests();
        if (std::count_if(sent.begin() + long(before), sent.end(), IsPromptQuadRead) == 2)
            Faults().noAnswer = vxnsim::kForever;
    });
    EXPECT_EQ(Run(CMD_READ), PAGER_NOT_RESPONDING);
}

// A restart cut off after both flag bits are set (the pager silent for the
// ten attempts at programming mode after the release): the check at the end
// puts the rows back, and the exit code stays 51.
TEST_F(LinkIntegrityTest, AFailedRestartLeavesNoFlagBitSet)
{
    for (int command : {CMD_RESET, CMD_PROGRAM}) {
        SCOPED_TRACE(command);
        SetImages(command == CMD_PROGRAM ? erased_ : programmed_);
        const size_t before = Requests().size();
        bool cut = false;
        AfterEachByte([&] {
            const RequestList sent = Requests();
            if (!cut && sent.size() > before && sent.back() == Bytes{0x0F})
                cut = true, Faults().noAnswer = kExchangeAttempts;
        });
        EXPECT_EQ(Run(command), PAGER_NOT_RESPONDING);
        EXPECT_TRUE(cut);
        EXPECT_TRUE(Images().config == programmed_.config);
        AfterEachByte(nullptr);
    }
}

// On a clean line a row read as the file or the written rows expect it is
// read once.
TEST_F(LinkIntegrityTest, CleanFrameListsOfVerifyAndRestart)
{
    const std::vector<std::string> enter = {"programming mode", "mode", "set-up"};
    std::vector<std::string> verify = enter;
    // Row 0 holds item 103, the pager's build id, which the input file does
    // not give: it differs, and is confirmed by a second read.
    verify.push_back("read 0");
    for (int row = 0; row < 64; row += 8)
        verify.push_back("read " + std::to_string(row));
    verify.push_back("release");
    EXPECT_EQ(Describe(CleanRunRequests(CMD_RDVERIFY, programmed_)), verify);

    // The reset sequence: item 105's row (0) and item 166's (32) read and
    // written with the bits set, the release, then the rows put back and
    // read back once each; the prompt details follow.
    const std::vector<std::string> reset = Describe(CleanRunRequests(CMD_RESET, programmed_));
    const auto restart = std::find(reset.begin(), reset.end(), "write 0") - 1;
    std::vector<std::string> expected = {"read 0", "write 0", "read 32", "write 32", "release"};
    expected.insert(expected.end(), enter.begin(), enter.end());
    for (const char* step : {"write 32", "write 0", "read 0", "read 32", "prompt write 1", "prompt write 4",
                             "prompt read 1", "prompt read 4", "release"})
        expected.push_back(step);
    EXPECT_EQ(std::vector<std::string>(restart, reset.end()), expected);
}

// Runs in which the station saw the pager in doubt: a line fault in the
// check after the command once the place before had been found as held, or
// a row whose first intact reply a later agreeing pair contradicts (READ: its second read of row 8
// turned into a write of that row). None may end 0 with the pager or the
// file wrong; the contradicted row cannot end 0 at all, and is named with
// both values.
TEST_F(LinkIntegrityTest, ACommandThatSawThePagerInDoubtDoesNotEndZeroWithItWrong)
{
    // READ with one attempt unanswered, so that the check runs; in it
    // (programming mode, then the rows read once each) the read of row 40
    // turned into a write of 28h into row 32, found as held just before.
    const auto faultInTheCheck = [this](const RequestList& clean) {
        Faults().noAnswer = 1;
        Faults().twinRequest = {long(clean.size()) + 1 + 3 + 5 + 1, 3, 0x07 ^ 0x0A};
    };
    // The outcome a case must have; kEither: 0 with the pager and the file
    // right, or 51.
    constexpr int kEither = -1;
    const struct {
        const char* name;
        int command;
        const char* line;
        std::function<void(const RequestList&)> craft;
        int exitCode;
    } cases[] = {
        {"FaultInTheCheck", CMD_READ, "", faultInTheCheck, SUCCESSFUL_COMPLETION},
        {"ResetFaultInTheCheck", CMD_RESET, "corrupt=0.03,seed=450089574", nullptr, kEither},
        {"ReadContradictedRow", CMD_READ, "twinrequest=7:5:06", nullptr, PAGER_NOT_RESPONDING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseLinkPort();
        OpenPager();
        const RequestList clean = CleanRunRequests(c.command, programmed_);
        CloseLinkPort();
        OpenPager(c.line);
        SetImages(programmed_);
        if (c.craft)
            c.craft(clean);
        std::string told;
        const int exitCode = RunTold(c.command, &told);
        if (c.exitCode != kEither) {
            EXPECT_EQ(exitCode, c.exitCode) << told;
        }
        if (exitCode == SUCCESSFUL_COMPLETION) {
            EXPECT_TRUE(Images() == programmed_) << told;
            EXPECT_EQ(OutputFile(), readFile_);
            continue;
        }
        EXPECT_EQ(exitCode, PAGER_NOT_RESPONDING) << told;
        if (c.exitCode == PAGER_NOT_RESPONDING) {
            const std::string reason = "row 8 of the configuration EEPROM read " + Hex(programmed_.config.data() + 8) +
                                       ", then twice " + Hex(Images().config.data() + 8) +
                                       ": the station cannot know which the pager holds";
            EXPECT_NE(told.find(reason), std::string::npos) << told;
        }
    }
}

// A row write that reached the pager but whose reply was lost, crafted and
// as the soak met it: the check puts the row back and names the station's
// own write, not the line.
TEST_F(LinkIntegrityTest, ARepairOfTheStationsOwnUnacknowledgedWriteSaysSo)
{
    const RequestList clean = CleanRunRequests(CMD_PROGRAM, erased_);
    const size_t target = RowWriteOf(clean, 0);
    ASSERT_LT(target, clean.size());
    for (const char* line : {"", "corrupt=0.02,seed=110105911"}) {
        SCOPED_TRACE(line);
        CloseLinkPort();
        OpenPager(line);
        SetImages(erased_);
        // Crafted: once the request before the row write is in and answered,
        // the next ten (the write's attempts) get no reply.
        const size_t before = Requests().size();
        bool cut = false;
        AfterEachByte([&] {
            if (*line == 0 && !cut && Requests().size() == before + target)
                cut = true, Faults().noAnswer = kExchangeAttempts;
        });
        std::string told;
        EXPECT_EQ(RunTold(CMD_PROGRAM, &told), PAGER_NOT_RESPONDING);
        AfterEachByte(nullptr);
        EXPECT_EQ(cut, *line == 0);
        EXPECT_TRUE(Images().config == erased_.config) << "put back as the command found it";
        EXPECT_NE(told.find("row 0 of the configuration EEPROM held the station's own write, which the pager did "
                            "not acknowledge"),
                  std::string::npos)
            << told;
        EXPECT_EQ(told.find("the line changed row 0"), std::string::npos) << told;
        // Why the check ran: the crafted write's attempts got no reply.
        const std::string why = *line == 0 ? "pager in doubt: a request got no intact reply" : "pager in doubt: ";
        EXPECT_NE(told.find(why), std::string::npos) << told;
    }
}

// A pager that never answers is reported in the time of the ten attempts
// the link makes, each waiting its full reply time (virtual time).
TEST_F(LinkIntegrityTest, APagerThatNeverAnswersIsReportedInTheTimeOfTenAttempts)
{
    CloseLinkPort();
    OpenPager("noanswer");
    const uint64_t start = host::NowMs();
    EXPECT_EQ(Run(CMD_READ), PAGER_NOT_RESPONDING);
    const double tookMs = double(host::NowMs() - start);
    // The quiet line before the command, then ten programming-mode requests
    // of nine bytes (11 bits a byte at 1200 baud) waiting (4 - 1) x 20 + 120 ms.
    const double tenAttemptsMs = 200 + kExchangeAttempts * (1 + 9 * 11 * 1000.0 / 1200 + 180);
    EXPECT_GE(tookMs, tenAttemptsMs - 10);
    EXPECT_LE(tookMs, 1.2 * tenAttemptsMs);
    std::printf("never answering: %.0f ms, ten attempts %.0f ms, ratio %.3f\n", tookMs, tenAttemptsMs,
                tookMs / tenAttemptsMs);
}

} // namespace
