// The command-mode sequences on the sample database, seen from the pager's
// side of the line: what is sent, and that the release comes last or not at all.
#include "comms/PagerAccess.h"
#include "comms/PagerOperations.h"
#include "core/Configuration.h"
#include "core/Station.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "tests/support/PagerFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Only a request that is exactly this one byte counts as the release in ReleaseLast; the
// programming-mode value is compared with a request's first byte alone.
constexpr uint8_t kRelease = 0x0F, kProgrammingMode = 0x00;

// Each test starts in command mode with the sample database loaded, INFILE.DAT copied into root_
// and the port open, so one PagerAccess call runs a whole command. The checks then read the
// recorded requests and the simulated pager's bytes.
class CommandModeSequenceTest : public PagerTest {
protected:
    void SetUp() override
    {
        PagerTest::SetUp();
        OperatingMode = COMMAND_MODE;
        UserGroup = MANUFACTURING;
        LoadSampleDatabase(18);
        std::filesystem::copy_file(std::filesystem::path(VXN_SOURCE_DIR) / "data" / "samples" / "INFILE.DAT",
                                   root_ / "INFILE.DAT");
        OpenPager();
    }
    int Releases() const { return CountRequests(kRelease); }
    // The empty test must come first, because back() on an empty vector is undefined.
    bool ReleaseLast() const { return !Requests().empty() && Requests().back() == Bytes{kRelease}; }
};

TEST_F(CommandModeSequenceTest, ProgramWritesVerifiesRestartsAndReleasesLast)
{
    ASSERT_EQ(PagerAccess(CMD_PROGRAM), 0);
    EXPECT_EQ(DOSReturnCode, 0);
    const std::vector<int> rows = RowWrites();
    // A fatal check, since begin() + 8 below would run past the end of a shorter vector.
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + 8), (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56}));
    EXPECT_EQ(rows.size(), 8u + 4u) << "the reset sequence writes two rows twice";
    EXPECT_EQ(Releases(), 2) << "one in the reset sequence, one at the end";
    EXPECT_TRUE(ReleaseLast());
    EXPECT_EQ(KeepaliveActive, 1);
    EXPECT_EQ(Word(kBuildIdItem), 0xFFu) << "the erased pager's build id";
}

TEST_F(CommandModeSequenceTest, ReadWritesTheOutputFileAndSendsNoRelease)
{
    ASSERT_EQ(PagerAccess(CMD_PROGRAM), 0);
    // Count and image are taken after programming, so the comparisons below measure the read
    // alone.
    const size_t before = Requests().size();
    const auto image = PagerImage();
    ASSERT_EQ(PagerAccess(CMD_READ), 0);
    EXPECT_EQ(Releases(), 2) << "none more";
    EXPECT_GT(Requests().size(), before);
    EXPECT_EQ(PagerImage(), image);
    EXPECT_TRUE(std::filesystem::exists(root_ / "OUTFILE.DAT"));
    EXPECT_EQ(Word(102, READ_ONLY_DATA_SET), 123456u);
}

TEST_F(CommandModeSequenceTest, VerifyAndResetEndWithTheRelease)
{
    ASSERT_EQ(PagerAccess(CMD_PROGRAM), 0);
    // Both commands run on the pager programmed above and the request log keeps growing, so
    // releases are compared as differences: one for the verification, two for the reset.
    for (int command : {CMD_RDVERIFY, CMD_RESET}) {
        SCOPED_TRACE(command);
        const int releases = Releases();
        const auto image = PagerImage();
        ASSERT_EQ(PagerAccess(command), 0);
        EXPECT_TRUE(ReleaseLast());
        EXPECT_EQ(Releases() - releases, command == CMD_RESET ? 2 : 1);
        EXPECT_EQ(PagerImage(), image);
    }
}

TEST_F(CommandModeSequenceTest, ProgramPromptsWritesTheTextsBeforeTheReset)
{
    ASSERT_EQ(PagerAccess(CMD_PROGRAM_PROMPTS), 0);
    EXPECT_EQ(std::string(PagerPrompts().begin(), PagerPrompts().begin() + 12), "CALL OFFICE\n");
    EXPECT_TRUE(ReleaseLast());
    // The programming-mode request alone precedes the prompt blocks.
    const auto requests = Requests();
    size_t firstBlock = 0;
    // A prompt block is known by its length of 21 bytes and A0h in its third byte. The length is
    // tested first, which keeps index 2 in range.
    while (firstBlock < requests.size() && !(requests[firstBlock].size() == 21 && requests[firstBlock][2] == 0xA0))
        ++firstBlock;
    ASSERT_LT(firstBlock, requests.size());
    EXPECT_EQ(requests[firstBlock - 1][0], kProgrammingMode);
}

} // namespace
