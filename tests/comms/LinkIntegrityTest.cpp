// Faults the checksum does not see and replies that come too late, placed on
// chosen frames of command-mode runs: a run ends 0 only with the pager and
// the output file exactly right.
#include "tests/soak/CommandModeStation.h"

#include <functional>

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
        // EEPROM byte 51: item 107.
        {"RowReadReply", CMD_READ, false, [](const RequestList& r) { return FirstReadOfRow(r, 48); }, 4,
         SUCCESSFUL_COMPLETION},
        // The reset writes back the prompt details it has read.
        {"PromptDetailReply", CMD_RESET, false, FirstPromptQuadRead, 1, SUCCESSFUL_COMPLETION},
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
        if (c.exitCode == SUCCESSFUL_COMPLETION) {
            EXPECT_TRUE(Images() == programmed_);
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

} // namespace
