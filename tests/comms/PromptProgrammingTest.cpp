// Prompt texts and prompt details against the simulated pager's prompts EEPROM.
#include "comms/PromptProgramming.h"
#include "comms/PagerOperations.h"
#include "core/Station.h"
#include "database/DataItems.h"
#include "platform/bios/Keyboard.h"
#include "tests/support/LinkPeer.h"
#include "tests/support/PagerFixture.h"
#include "tools/vxndb/DatabaseBuilder.h"
#include "ui/StatusLine.h"

#include <gtest/gtest.h>

namespace {

constexpr int kEnter = 0x000D, kEscape = 0x001B;
// Device byte for prompts addresses 0 to 255. Each further 256 bytes add 2 to it, so address 210h
// goes out as device byte A4h with low address 10h.
constexpr uint8_t kBus = 0xA0;
// Put in the whole prompts EEPROM before a test. The patterns used here stop at 4Fh, so a byte
// still holding this value was not overwritten with pattern data.
constexpr uint8_t kFill = 0x5A;

// Bytes counting up from first, so the value found at an address tells which byte of the data
// landed there.
Bytes Pattern(int length, uint8_t first = 1)
{
    Bytes data(size_t(length), 0);
    for (int i = 0; i < length; ++i)
        data[size_t(i)] = uint8_t(first + i);
    return data;
}

// Gives the simulated pager and the database a matching set-up: AddPrompts stores records for the
// variants that Start then selects through items 126 and 185. A test adds its records, calls
// Start, and then changes items, faults or pager bytes, because Start sets both variants and
// refills the EEPROM.
class PromptProgrammingTest : public PagerTest {
protected:
    void SetUp() override
    {
        PagerTest::SetUp();
        AddItem(126, UNSIGNED_INT, 34, 0, 5, 31);
        AddItem(185, UNSIGNED_INT, 42, 0, 5, 31);
        for (int item = 189; item <= 192; ++item)
            AddItem(item, UNSIGNED_INT, 24 + item - 189, 0, 8, 255);
    }
    // A prompts record of product 18, prompts variant 3, messages variant 2.
    void AddPrompts(int offset, const Bytes& data, int mask = 0)
    {
        vxndb::PromptRecord record;
        record.product = 18;
        record.promptsVariant = 3;
        record.messagesVariant = 2;
        record.maskVariant = int8_t(mask);
        record.iicAddress = kBus;
        record.eepromOffset = uint16_t(offset);
        // Taken from the data itself, so that the length that places the detail block agrees with
        // the stored string.
        record.dataLength = uint16_t(data.size());
        vxndb::AddPrompt(db_, record, std::string(data.begin(), data.end()));
    }
    void Start()
    {
        Load(18);
        SetWord(126, 3);
        SetWord(185, 2);
        OpenPager();
        // Filled after OpenPager, so a test that drops its pager and calls Start again also begins
        // with a known EEPROM.
        PagerPrompts().assign(PagerPrompts().size(), kFill);
    }
    Bytes PromptBytes(int first, int count) const
    {
        const auto& prompts = pager_->Bus().Prompts();
        return Bytes(prompts.begin() + first, prompts.begin() + first + count);
    }
    // Prompts EEPROM requests in order: 'W' or 'R' with the address.
    std::vector<std::pair<char, int>> PromptTransfers() const
    {
        std::vector<std::pair<char, int>> transfers;
        for (const Bytes& p : Requests()) {
            // The size test comes first because p[2] and p[3] are read after it. Device bytes A0h
            // to AFh pass the mask, which takes in the addresses above 255.
            if (p.size() < 4 || p[0] != 0x05 || (p[2] & 0xF0) != kBus)
                continue;
            // The reverse of the device byte rule: A4h with 10h gives (A4h - A0h) / 2 * 256 + 10h
            // = 210h.
            const int address = (p[2] - kBus) / 2 * 256 + p[3];
            transfers.emplace_back(p[1] == 2 ? 'R' : 'W', address);
        }
        return transfers;
    }
};

TEST_F(PromptProgrammingTest, APartialLastBlockIsReadFirstSoTheBytesAfterTheDataStay)
{
    // From address 100 the blocks of 16 start at 100, 116 and 132. The last has data only in 132
    // to 139, so what is written to 140 to 147 must first be read from the pager.
    const Bytes data = Pattern(40);
    AddPrompts(100, data);
    Start();
    ASSERT_EQ(ProgramPrompts(0), 0);
    EXPECT_EQ(PromptBytes(100, 40), data);
    EXPECT_EQ(PromptBytes(140, 8), Bytes(8, kFill));
    EXPECT_EQ(PromptBytes(99, 1), Bytes{kFill});
    using T = std::vector<std::pair<char, int>>;
    // The read before the write is confirmed by a second; the checks read
    // what they expect.
    EXPECT_EQ(PromptTransfers(),
              (T{{'W', 100}, {'W', 116}, {'R', 132}, {'R', 132}, {'W', 132}, {'R', 100}, {'R', 116}, {'R', 132}}));
    EXPECT_EQ(CountRequests(0x0F), 0) << "no release";
}

TEST_F(PromptProgrammingTest, WholeBlocksNeedNoReadBeforeWriting)
{
    // 32 bytes fill the blocks at 0 and 16 exactly. With nothing to preserve, the only reads are
    // those of the check after both writes.
    AddPrompts(0, Pattern(32));
    Start();
    ASSERT_EQ(ProgramPrompts(0), 0);
    using T = std::vector<std::pair<char, int>>;
    EXPECT_EQ(PromptTransfers(), (T{{'W', 0}, {'W', 16}, {'R', 0}, {'R', 16}}));
    EXPECT_EQ(PromptBytes(0, 32), Pattern(32));
}

TEST_F(PromptProgrammingTest, AddressesAbove255UseTheNextDeviceByte)
{
    AddPrompts(0x210, Pattern(16, 0x40));
    Start();
    ASSERT_EQ(ProgramPrompts(0), 0);
    EXPECT_EQ(PromptBytes(0x210, 16), Pattern(16, 0x40));
    // Address 10h has the same low byte as 210h, and would be overwritten if the device byte
    // stayed at A0h.
    EXPECT_EQ(PromptBytes(0x10, 16), Bytes(16, kFill));
    bool sawDevice = false;
    for (const Bytes& p : Requests())
        sawDevice |= p.size() == 21 && p[2] == kBus + 4 && p[3] == 0x10; // 2 x (210h div 256)
    EXPECT_TRUE(sawDevice);
}

TEST_F(PromptProgrammingTest, ProgressRunsToHundredPercentForBothPasses)
{
    // Two blocks, the second with only 4 data bytes: the percentage has to reach 100 with a
    // partial block too. The line keeps its last text, which is that of the second pass.
    AddPrompts(0, Pattern(20));
    Start();
    ASSERT_EQ(ProgramPrompts(1), 0);
    EXPECT_STREQ(StatusLineBuffer, "Verifying prompts 100%");
}

TEST_F(PromptProgrammingTest, ADifferenceReadBackIsPromptsMismatch)
{
    AddPrompts(100, Pattern(20));
    Start();
    AfterEachByte([this] {
        // Pattern puts 1 + 17 = 18 at address 117, inside the block that starts at 116. Writing 0
        // also ends the match, so the hook acts again only if 18 is written there anew.
        if (PagerPrompts()[117] == 18) // the second block landed: spoil it
            PagerPrompts()[117] = 0;
    });
    EXPECT_EQ(ProgramPrompts(0), RESULT_VERIFY_DIFFERENCE);
    EXPECT_EQ(DOSReturnCode, PROMPTS_MISMATCH);
}

// The bytes after the data in its last block are written back as they were
// read, and checked like the data.
TEST_F(PromptProgrammingTest, ABytesKeptAfterTheDataThatChangedIsPromptsMismatch)
{
    const Bytes data = Pattern(40);
    AddPrompts(100, data);
    Start();
    // Needed because address 139 keeps its value after the change, so the condition alone would
    // stay true for every later byte.
    bool spoilt = false;
    AfterEachByte([&] {
        if (!spoilt && PagerPrompts()[139] == data.back()) { // the last block landed
            // One of the kept bytes 140 to 147. It was read as the fill value, so 0 must show up
            // as a difference.
            PagerPrompts()[144] = 0;
            spoilt = true;
        }
    });
    EXPECT_EQ(ProgramPrompts(0), RESULT_VERIFY_DIFFERENCE);
    EXPECT_EQ(DOSReturnCode, PROMPTS_MISMATCH);
}

TEST_F(PromptProgrammingTest, FailuresAreReturnedAsTheyCome)
{
    struct Case {
        const char* what;
        int promptsVariant;
        bool silent;
        int result, exitCode;
    };
    const Case cases[] = {
        {"no record for the variants", 4, false, RESULT_NO_PROMPTS_RECORD, NO_PROMPTS_INFO},
        {"silent pager", 3, true, RESULT_PAGER_NOT_RESPONDING, PAGER_NOT_RESPONDING},
    };
    AddPrompts(0, Pattern(40));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        // Replaces the variant 3 set by Start. With 4 the only record no longer matches.
        SetWord(126, uint32_t(c.promptsVariant));
        // Set only once Start has opened the pager, so the silence meets ProgramPrompts and not
        // the opening.
        if (c.silent)
            pager_->FaultsNow().noAnswer = vxnsim::kForever;
        EXPECT_EQ(ProgramPrompts(0), c.result);
        EXPECT_EQ(DOSReturnCode, c.exitCode);
        EXPECT_EQ(PromptBytes(0, 40), Bytes(40, kFill));
        // Ends the round so that Start can open a new pager for the next case, without the faults
        // of this one.
        CloseLinkPort();
        pager_.reset();
    }
}

TEST_F(PromptProgrammingTest, DetailBlockFollowsThePromptDataLength)
{
    AddPrompts(100, Pattern(40));
    Start();
    const uint32_t details[] = {0, 5, 0, 7};
    for (int i = 0; i < 4; ++i)
        SetWord(189 + i, details[i]);
    ASSERT_EQ(ProgramPromptDetails(0), 0);
    // The block starts at address 40, the data length alone; the record's offset of 100 is not
    // added. Four detail bytes come first, the next two stay untouched, and the seventh has a bit
    // for each detail that is not zero, from bit 4 up: details 1 and 3 give 20h + 80h = A0h.
    EXPECT_EQ(PromptBytes(40, 7), (Bytes{0x00, 0x05, 0x00, 0x07, kFill, kFill, 0xA0}));
    uint8_t flags = 0, bytes[4] = {};
    ASSERT_EQ(ReadPromptDetails(18, 0, &flags, bytes), 0);
    EXPECT_EQ(flags, 0xA0);
    EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{0, 5, 0, 7}));
}

TEST_F(PromptProgrammingTest, DetailBlockOfTheRecordForTheMaskNumber)
{
    // Two records differing in mask variant. The one with the highest variant not above maskNum is
    // used: masks 5 and 4 take the record of 30 bytes, mask 3 that of 20.
    AddPrompts(0, Pattern(30), 4);
    AddPrompts(0, Pattern(20), 0);
    Start();
    SetWord(189, 9);
    for (int mask : {5, 4, 3}) {
        maskNum = mask;
        ASSERT_EQ(ProgramPromptDetails(0), 0);
        const int length = mask >= 4 ? 30 : 20;
        EXPECT_EQ(PromptBytes(length, 1), Bytes{9}) << mask;
        // Only the first detail is set, so the flags byte, 6 after the start of the block, has
        // just bit 4.
        EXPECT_EQ(PromptBytes(length + 6, 1), Bytes{0x10}) << mask;
    }
}

TEST_F(PromptProgrammingTest, DetailsWithoutAPromptsRecordFailAndSendNothing)
{
    AddPrompts(0, Pattern(20), 4); // only for masks from 4 on
    Start();
    maskNum = 2;
    EXPECT_EQ(ProgramPromptDetails(0), RESULT_NO_PROMPTS_RECORD);
    EXPECT_EQ(DOSReturnCode, NO_PROMPTS_INFO);
    uint8_t flags = 0, bytes[4] = {};
    EXPECT_EQ(ReadPromptDetails(18, 2, &flags, bytes), RESULT_NO_PROMPTS_RECORD);
    // The record is looked up before any transfer, since its length gives the address of the
    // block.
    EXPECT_TRUE(PromptTransfers().empty());
    EXPECT_EQ(PromptBytes(0, 64), Bytes(64, kFill));
}

TEST_F(PromptProgrammingTest, ADetailDifferenceReadBackIsDataItemMismatch)
{
    AddPrompts(0, Pattern(20));
    Start();
    SetWord(190, 5);
    AfterEachByte([this] {
        // The block starts at 20, the data length, and item 190 is the second detail, hence
        // address 21. The return value is the same as for spoilt prompts; only the exit code tells
        // the two apart.
        if (PagerPrompts()[21] == 5)
            PagerPrompts()[21] = 6;
    });
    EXPECT_EQ(ProgramPromptDetails(0), RESULT_VERIFY_DIFFERENCE);
    EXPECT_EQ(DOSReturnCode, DATA_ITEM_MISMATCH);
}

TEST_F(PromptProgrammingTest, InteractiveAsksAboutAPagerOfAnotherProduct)
{
    AddPrompts(0, Pattern(20));
    for (int key : {kEscape, kEnter}) {
        SCOPED_TRACE(key);
        Start();
        // Makes the pager report product 5 while product 18 is loaded, which brings up the
        // question.
        PagerImage()[0] = 5;
        PagerImage()[4] = 0;
        // Queued before the call, which asks and takes the answer before it returns. Escape leaves
        // the EEPROM as it was, Enter programs it all the same.
        bios::test::PushKey(key);
        EXPECT_EQ(ProgramPromptsInteractive(), key == kEnter ? 0 : RESULT_REPORTED);
        EXPECT_TRUE(ScreenShows("Pager is P5 - stop"));
        EXPECT_EQ(PromptBytes(0, 20), key == kEnter ? Pattern(20) : Bytes(20, kFill));
        if (key == kEnter) {
            EXPECT_STREQ(StatusLineBuffer, "message 127");
        }
        CloseLinkPort();
        pager_.reset();
    }
}

TEST_F(PromptProgrammingTest, InteractiveFailuresAreReportedByTheirMessage)
{
    AddPrompts(0, Pattern(20));
    Start();
    // The same product as the one loaded, so no question comes first and the message shown is that
    // of the failed lookup.
    PagerImage()[0] = 18;
    SetWord(185, 7); // no record
    bios::test::PushKey(kEscape);
    // The failure has been shown to the operator already, so the caller gets this code in place of
    // RESULT_NO_PROMPTS_RECORD.
    EXPECT_EQ(ProgramPromptsInteractive(), RESULT_REPORTED);
    EXPECT_TRUE(ScreenShows("message 110"));
    EXPECT_EQ(KeepaliveActive, 1);
}

} // namespace
