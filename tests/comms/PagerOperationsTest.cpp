// Pager operations against the simulated pager: mask numbers, reading with its
// corrections, programming by user group, verification and the reset sequence.
#include "comms/PagerOperations.h"
#include "comms/EEPROMImage.h"
#include "comms/Hardware.h"
#include "comms/PagerAccess.h"
#include "core/Hooks.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/DataItems.h"
#include "database/Defaults.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/bios/Keyboard.h"
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "platform/pc/IoPorts.h"
#include "tests/support/LinkPeer.h"
#include "tests/support/PagerFixture.h"
#include "ui/StatusLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The tests queue these keys before the call whose dialog will read them.
constexpr int kEnter = 0x000D, kEscape = 0x001B;
constexpr uint8_t kRelease = 0x0F;

// Adds the items these tests lay out to those of the base fixture. A test usually changes
// definitions first, then calls Load and OpenPager, sets bytes in PagerImage(), runs one
// operation, and checks the result code, the image, the recorded requests and the data sets.
class PagerOperationsTest : public PagerTest {
protected:
    void SetUp() override
    {
        PagerTest::SetUp();
        // The last two arguments are the length in bits and the largest value: 5 bits give 31, and
        // 21 bits give 1FFFFFh for item 114.
        AddItem(126, UNSIGNED_INT, 34, 0, 5, 31);
        AddItem(185, UNSIGNED_INT, 42, 0, 5, 31);
        AddItem(165, UNSIGNED_INT, 35, 0, 1, 1);
        AddItem(183, UNSIGNED_INT, 35, 1, 1, 1);
        // Four two-bit fields share byte 40, item 169 lowest and item 172 in the top two bits.
        // Their largest value, 4, does not fit in two bits.
        for (int item = 169; item <= 172; ++item)
            AddItem(item, UNSIGNED_INT, 40, (item - 169) * 2, 2, 4);
        AddItem(114, UNSIGNED_LONG, 8, 0, 21, 0x1FFFFF);
    }
    // The pager holds what packing the read-write set gives.
    void PagerHoldsReadWriteSet()
    {
        // Packing fills EEPROMMap, which is then copied over the whole simulated pager. A later
        // SetWord reaches the pager only after another call. A failed ASSERT here leaves this
        // helper, not the test that called it.
        ASSERT_EQ(PackEEPROMImage(), 0);
        std::memcpy(PagerImage().data(), EEPROMMap, kEEPROMBytes);
    }
    bool ReleaseWasLast() const
    {
        const auto requests = Requests();
        return !requests.empty() && requests.back() == Bytes{kRelease};
    }
};

// The table is searched in order and the first entry for the product whose build is not above the
// given one wins, so a product's entries must stand from the highest build down.
TEST_F(PagerOperationsTest, MaskNumberIsTheFirstEntryNotAboveTheBuildId)
{
    db_.programMasks = {{2, 40, 7}, {2, 20, 6}, {2, 0, 5}, {3, 10, 2}};
    Load(2);
    struct Case {
        int product, build, mask;
    };
    // For product 2, build 25 passes over the entry for 40 and takes the one for 20, mask 6.
    // Product 3 with build 9 lies below its only entry and product 4 has none, so both give 0.
    // Build FFh gives 0 although it is above 40, and product 102h is looked up as 2.
    const Case cases[] = {{2, 45, 7}, {2, 40, 7}, {2, 25, 6},   {2, 3, 5},     {3, 9, 0},
                          {3, 10, 2}, {4, 50, 0}, {2, 0xFF, 0}, {0x102, 45, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(ConvertBuildidToMaskNum(c.product, c.build), c.mask) << c.product << "/" << c.build;
}

TEST_F(PagerOperationsTest, GetPagerMaskNumberReadsTheBuildIdFromThePager)
{
    db_.programMasks = {{2, 40, 7}, {2, 0, 5}};
    Load(2);
    OpenPager();
    // Build 41 is not below 40, so the first entry applies and gives mask 7.
    PagerImage()[4] = 41;
    EXPECT_EQ(GetPagerMaskNumber(), 7);
    EXPECT_EQ(buildId, 41);
    pager_->FaultsNow().noAnswer = vxnsim::kForever;
    EXPECT_EQ(GetPagerMaskNumber(), RESULT_PAGER_NOT_RESPONDING);
    // After a failed read buildId holds the error code, so it must not be used as a build number.
    EXPECT_EQ(buildId, RESULT_PAGER_NOT_RESPONDING);
}

TEST_F(PagerOperationsTest, StraightReadsTakeTheItemsByte)
{
    Load(18);
    OpenPager();
    // The byte is F3h, and only its low five bits, 13h or 19, may come back as the product type.
    PagerImage()[0] = 0xE0 | 19; // flags above the product type
    PagerImage()[4] = 0x99;
    struct Case {
        uint8_t byte5;
        int correction;
    };
    EXPECT_EQ(ReadPagerProductType(), 19);
    EXPECT_EQ(ReadPagerBuildId(), 0x99);
    // The correction is stored as sign and magnitude, not two's complement: 85h is the sign bit
    // with 5, giving -5. 80h is a negative zero and reads as 0, and FFh gives -127.
    for (const Case& c : {Case{0x85, -5}, Case{0x05, 5}, Case{0x80, 0}, Case{0xFF, -127}}) {
        PagerImage()[5] = c.byte5;
        // 1000 is beyond what seven bits of magnitude can give, so an output left unwritten would
        // show.
        int value = 1000;
        ASSERT_EQ(ReadPagerClockCorrection(&value), 0);
        EXPECT_EQ(value, c.correction) << int(c.byte5);
    }
}

// Rows are eight bytes long but items may use only the first six for these operations. A
// definition that points elsewhere must end in an error before the byte is used.
TEST_F(PagerOperationsTest, ItemBytesOutsideTheSixBytesOfARowAreRefused)
{
    struct Case {
        int item, byte, bit;
        int (*operation)();
    };
    // The clock correction read takes a pointer, unlike the other operations in the table. This
    // wrapper has no captures, so it converts to the plain function pointer the table holds.
    const auto clockCorrection = [] {
        int value = 0;
        return ReadPagerClockCorrection(&value);
    };
    // Bytes 6, 7, 14 and 15 are the last two of their rows: 14 % 8 is 6 and 15 % 8 is 7. In the
    // last case byte 2 is allowed, but a byte has no bit 9.
    const Case cases[] = {
        {kProductTypeItem, 6, 0, ReadPagerProductType},
        {kBuildIdItem, 7, 0, ReadPagerBuildId},
        {106, 14, 0, +clockCorrection},
        {105, 6, 5, RestartPager},
        {166, 15, 1, RestartPager},
        {166, 2, 9, RestartPager},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " at " << c.byte << "/" << c.bit);
        // The definition is put back at the end of the round; otherwise the next case would run
        // with two bad items. The checks in between are EXPECTs, so a failure does not skip that
        // step.
        const vxndb::ItemDefinition saved = Item(c.item);
        Item(c.item).eepromByte = uint8_t(c.byte);
        Item(c.item).firstBit = uint8_t(c.bit);
        Load(18);
        OpenPager();
        PagerImage().fill(0);
        auto expected = PagerImage();
        if (c.item == 166)
            expected[0] |= 0x20; // item 105's bit, set before item 166 is looked at
        EXPECT_EQ(c.operation(), RESULT_EEPROM_FIELD_OUTSIDE);
        EXPECT_EQ(DOSReturnCode, INTERNAL_FAILURE);
        EXPECT_EQ(PagerImage(), expected);
        // No release may follow a refusal, not even when item 105's bit has already been written.
        EXPECT_EQ(CountRequests(kRelease), 0);
        Item(c.item) = saved;
        // The port is closed and the pager dropped so that the next round opens a new pager with
        // an empty request log.
        CloseLinkPort();
        pager_.reset();
    }
}

// The prompts variant, item 126, is corrected from item 185 only when the pager's build id leads
// to an early mask. The mask table here gives mask 4 for builds 0 to 9 and mask 6 from build 10.
TEST_F(PagerOperationsTest, ReadingCorrectsThePromptsVariantForEarlyMasks)
{
    db_.programMasks = {{2, 10, 6}, {2, 0, 4}};
    Load(2);
    OpenPager();
    struct Case {
        int build, messages, prompts, expected;
    };
    // With mask 4, item 185 at 16 turns item 126 from 3 into 16, and item 185 at 0 turns 1 into
    // 17. The pairs 0 and 2, and 5 and 1, leave it alone. With mask 6 the same inputs come back as
    // stored.
    const Case cases[] = {
        {1, 16, 3, 16}, {1, 0, 1, 17}, {1, 0, 2, 2}, {1, 5, 1, 1}, // mask 4: early
        {12, 16, 3, 3}, {12, 0, 1, 1},                             // mask 6: not early
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "build " << c.build << " 185=" << c.messages << " 126=" << c.prompts);
        SetWord(kBuildIdItem, uint32_t(c.build));
        SetWord(185, uint32_t(c.messages));
        SetWord(126, uint32_t(c.prompts));
        maskNum = 6; // packing keeps the fifth bit
        PagerHoldsReadWriteSet();
        // Cleared after packing so that the read has to find the mask from the pager's build id,
        // and so that a mask number left behind by it would show below.
        maskNum = 0;
        ASSERT_EQ(ReadPagerData(0), 0);
        EXPECT_EQ(Word(126, READ_ONLY_DATA_SET), uint32_t(c.expected));
        EXPECT_EQ(maskNum, 0) << "a read leaves the mask number";
    }
    EXPECT_EQ(CountRequests(kRelease), 0);
}

TEST_F(PagerOperationsTest, AlertLevelsReadAsZeroBecomeFour)
{
    Load(18);
    OpenPager();
    PagerHoldsReadWriteSet();
    // 0Ch is binary 00001100: bits 2 and 3 give item 170 the value 3, and the other three pairs
    // are zero. The byte is set after packing, so the zeros come from the pager and not from the
    // data set.
    PagerImage()[40] = 0x0C; // 170 = 3, the others 0
    ASSERT_EQ(ReadPagerData(0), 0);
    EXPECT_EQ(Word(169, READ_ONLY_DATA_SET), 4u);
    EXPECT_EQ(Word(170, READ_ONLY_DATA_SET), 3u);
    EXPECT_EQ(Word(171, READ_ONLY_DATA_SET), 4u);
    EXPECT_EQ(Word(172, READ_ONLY_DATA_SET), 4u);
}

TEST_F(PagerOperationsTest, VerificationFindsTheFirstDifferingItemButNotTheBuildId)
{
    Load(18);
    OpenPager();
    SetWord(114, 0x12345);
    PagerHoldsReadWriteSet();
    // The pager now differs from the data in this byte alone, and the verification must still
    // succeed.
    PagerImage()[4] = 0x77; // build id
    int mismatch = 0;
    EXPECT_EQ(VerifyPagerData(0, 1, &mismatch), 0);
    // -1 stands for no differing item. The variable starts at 0, so this also shows that a
    // successful verification writes it.
    EXPECT_EQ(mismatch, -1);
    EXPECT_EQ(DOSReturnCode, 0);

    PagerImage()[16] ^= 0x01; // a bit of item 114
    // A difference is reported in three places that must agree: the result code, the item number
    // and the exit code for DOS.
    EXPECT_EQ(VerifyPagerData(0, 1, &mismatch), RESULT_VERIFY_DIFFERENCE);
    EXPECT_EQ(mismatch, 114);
    EXPECT_EQ(DOSReturnCode, DATA_ITEM_MISMATCH);
}

TEST_F(PagerOperationsTest, VerificationComparesTheOneCharacterOfACodeDigitItem)
{
    constexpr int kDigitItem = 130, kRelatedItem = 131; // a related item keeps the digit from being forced
    AddItem(kDigitItem, PSEUDO_ENUMERATED, 20, 0, 8, 'Z').enums = {{'A', 0}, {'B', 0}, {'C', 0}};
    AddItem(kRelatedItem, UNSIGNED_INT, 0, 0, 0, 2);
    // Item 130 takes its character from the service option code, and A, B and C go with the values
    // 0, 1 and 2 of item 131.
    db_.pocMaps[0] = {uint8_t(kDigitItem), "ABC", {{uint8_t(kRelatedItem), {0, 1, 2}}}};
    Load(18);
    OpenPager();
    const std::string code(kPOCDigitCount, '0');
    // The two sets start as AB and CC, with the rest equal. The read replaces the first character
    // with the pager's A, while B still stands against C in the second. A comparison running past
    // item 130's single character would fail here.
    ASSERT_EQ(SetDataItemValue(kPOCItem, READ_WRITE_DATA_SET, ("AB" + code.substr(2)).c_str(), 1), 0);
    ASSERT_EQ(SetDataItemValue(kPOCItem, READ_ONLY_DATA_SET, ("CC" + code.substr(2)).c_str(), 1), 0);
    PagerHoldsReadWriteSet();
    // Shows that packing put the digit in byte 20; without this, changing that byte below would
    // prove nothing.
    ASSERT_EQ(PagerImage()[20], 'A');
    int mismatch = 0;
    EXPECT_EQ(VerifyPagerData(0, 1, &mismatch), 0) << "the next digit is not the item's";
    EXPECT_EQ(mismatch, -1);

    PagerImage()[20] = 'C';
    EXPECT_EQ(VerifyPagerData(0, 1, &mismatch), RESULT_VERIFY_DIFFERENCE);
    EXPECT_EQ(mismatch, kDigitItem);
}

// RDVERIFY compares every one of the 17 service code characters: a pager
// whose last character differs from the data fails the verification.
TEST_F(PagerOperationsTest, VerificationComparesAllSeventeenServiceCodeCharacters)
{
    Item(kSVCItem).eepromByte = 43; // 17 bytes up to byte 59, clear of the other items
    Item(kSVCItem).bitLength = 8 * kSVCDigitCount;
    Load(18);
    OpenPager();
    // The letters A to Q are seventeen different characters, so the Q found in byte 59 can only be
    // the last one.
    ASSERT_EQ(SetDataItemValue(kSVCItem, READ_WRITE_DATA_SET, "ABCDEFGHIJKLMNOPQ", 1), 0);
    PagerHoldsReadWriteSet();
    ASSERT_EQ(PagerImage()[59], 'Q');
    int mismatch = 0;
    EXPECT_EQ(VerifyPagerData(0, 0, &mismatch), 0);
    EXPECT_EQ(mismatch, -1);

    PagerImage()[59] = 'R';
    EXPECT_EQ(VerifyPagerData(0, 0, &mismatch), RESULT_VERIFY_DIFFERENCE);
    EXPECT_EQ(mismatch, kSVCItem);
    EXPECT_EQ(DOSReturnCode, DATA_ITEM_MISMATCH);
}

// RestartPager sets the bits of items 105 and 166, sends the release so that the pager sees them,
// then writes the old bytes back. The image is therefore unchanged afterwards, and only the
// recorded requests show what happened between.
TEST_F(PagerOperationsTest, RestartSetsBothFlagBitsThenPutsTheRowsBack)
{
    struct Case {
        int resetFlagByte, resetFlagBit;
    };
    // 105 is at (0, 5): 166 in the same byte, in another byte of row 0, in row 1.
    for (const Case& c : {Case{0, 6}, Case{2, 3}, Case{9, 1}}) {
        SCOPED_TRACE(testing::Message() << "item 166 at " << c.resetFlagByte << "/" << c.resetFlagBit);
        Item(166).eepromByte = uint8_t(c.resetFlagByte);
        Item(166).firstBit = uint8_t(c.resetFlagBit);
        Load(18);
        OpenPager();
        // Each row becomes 00h, 11h, 22h up to 77h. Both flag bits start clear in all three cases:
        // bit 3 of 22h and bit 1 of 11h are 0, as are bits 5 and 6 of 00h. Bits found set in the
        // writes below were therefore set by the restart.
        for (int i = 0; i < 64; ++i)
            PagerImage()[size_t(i)] = uint8_t(0x11 * (i % 8));
        const auto before = PagerImage();
        std::memcpy(EEPROMMap, before.data(), kEEPROMBytes); // as its callers have read it
        ASSERT_EQ(RestartPager(), 0);
        EXPECT_EQ(PagerImage(), before);

        // Integer division rounds down to the start of the row: byte 9 gives 8, and byte 2 gives
        // 0.
        const int row166 = c.resetFlagByte / 8 * 8;
        // The rows are put back in reverse order, item 166's first. When both flags lie in row 0,
        // all four writes go there.
        EXPECT_EQ(RowWrites(), (std::vector<int>{0, row166, row166, 0}));
        // The two writes before the release carry the bits set; the release
        // comes between them and the writes that put the bytes back.
        std::vector<Bytes> writes;
        size_t releaseAt = 0;
        const auto requests = Requests();
        // A row write is recognised by its length of 15 bytes. When the release is met, the number
        // of writes collected so far is noted, so 2 places it between the second and third.
        // Without a release the value stays 0 and the check fails.
        for (size_t i = 0; i < requests.size(); ++i) {
            if (requests[i] == Bytes{kRelease})
                releaseAt = writes.size();
            if (requests[i].size() == 15)
                writes.push_back(requests[i]);
        }
        EXPECT_EQ(releaseAt, 2u);
        const int data = 8; // first data byte of a row write payload
        EXPECT_TRUE(writes[0][data + 0] & 0x20) << "item 105's bit set";
        // For item 166 at 9/1 this looks at payload byte 8 + 1 with mask 02h; at 2/3 it is payload
        // byte 10 with mask 08h.
        EXPECT_TRUE(writes[1][data + c.resetFlagByte % 8] & (1 << c.resetFlagBit)) << "item 166's bit set";
        // The exact list of row writes above needs an empty log, so each case gets a new pager.
        CloseLinkPort();
        pager_.reset();
    }
}

TEST_F(PagerOperationsTest, RestartWaitsLongerForNewFamilyPagers)
{
    uint64_t took[2] = {};
    for (int product : {5, 18}) {
        Load(product);
        OpenPager();
        std::memcpy(EEPROMMap, PagerImage().data(), kEEPROMBytes);
        const uint64_t start = host::NowMs();
        ASSERT_EQ(RestartPager(), 0);
        // The comparison serves as the index: product 5 goes to element 0 and product 18 to
        // element 1.
        took[product >= 16] = host::NowMs() - start;
        CloseLinkPort();
        pager_.reset();
    }
    EXPECT_GE(took[0], 1500u);
    // The new family must take 1500 ms more, give or take 20, on top of the 1500 ms or longer that
    // product 5 needs.
    EXPECT_NEAR(double(took[1]) - double(took[0]), 1500, 20);
}

TEST_F(PagerOperationsTest, InteractiveReadShowsTheTestModeOnTheStatusLine)
{
    Load(18);
    OpenPager();
    struct Case {
        uint32_t testMode, factoryTest;
        const char* status;
    };
    // Either item 105 or item 183 is enough for the test mode message; only with both clear does
    // the ordinary one appear.
    for (const Case& c : {Case{0, 0, "message 124"}, Case{1, 0, "message 115"}, Case{0, 1, "message 115"}}) {
        SCOPED_TRACE(c.status);
        SetWord(105, c.testMode);
        SetWord(183, c.factoryTest);
        PagerHoldsReadWriteSet();
        // Set to the other data set first, so that the switch made by the read is visible in every
        // round.
        CurrentDataSet = READ_WRITE_DATA_SET;
        ASSERT_EQ(PagerAccess(CMD_READ), 0);
        EXPECT_EQ(CurrentDataSet, READ_ONLY_DATA_SET);
        EXPECT_STREQ(StatusLineBuffer, c.status);
        EXPECT_EQ(KeepaliveActive, 1);
    }
    EXPECT_EQ(CountRequests(kRelease), 0);
}

TEST_F(PagerOperationsTest, InteractiveResetLeavesThePagerAsItWasAndReleasesIt)
{
    Load(18);
    OpenPager();
    // The pager is given 4242 and the read-write set is then changed to 1. A reset must take the
    // pager's value into the data and must not write the 1 to the pager.
    SetWord(114, 4242);
    PagerHoldsReadWriteSet();
    SetWord(114, 1);
    const auto image = PagerImage();
    ASSERT_EQ(PagerAccess(CMD_RESET), 0);
    EXPECT_EQ(PagerImage(), image);
    EXPECT_TRUE(ReleaseWasLast());
    // As in command mode, one release belongs to the reset sequence and one ends the command.
    EXPECT_EQ(CountRequests(kRelease), 2);
    EXPECT_EQ(Word(114), 4242u) << "the pager's values cloned into the read-write set";
    EXPECT_STREQ(StatusLineBuffer, "message 126");
}

// A row read turned into a write of its row address into the row read
// before it (a corruption the checksum does not see): the interactive read
// puts the row back and says so on the status line; when the pager then
// stops answering, the write failure is reported.
TEST_F(PagerOperationsTest, AnInteractiveCommandShowsWhatItPutBackAfterALineFault)
{
    Load(18);
    OpenPager();
    PagerHoldsReadWriteSet();
    const auto image = PagerImage();
    const size_t before = Requests().size();
    // A first read on a clean line records the normal run of requests, from which the position of
    // the fault is worked out.
    ASSERT_EQ(PagerAccess(CMD_READ), 0);
    const auto clean = Requests();
    size_t rowRead16 = before;
    // The read of row 16 is found by its length of 12 bytes and the row address in byte 4. The
    // search starts at the entries of this command, skipping what was sent earlier.
    while (clean[rowRead16].size() != 12 || clean[rowRead16][4] != 16)
        ++rowRead16;
    for (bool answersAfterTheRead : {true, false}) {
        SCOPED_TRACE(answersAfterTheRead ? "answering" : "silent after the read");
        const size_t start = Requests().size();
        // The request is counted from 1 within the coming command, hence the added 1. Combining
        // 07h with 07h ^ 0Ah by exclusive or gives 0Ah, which turns the read into a write.
        pager_->FaultsNow().twinRequest = {long(rowRead16 - before) + 1, 3, 0x07 ^ 0x0A};
        bool silent = false;
        // The hook holds references to locals of this round, so it is removed at the end of the
        // round before they go out of scope. The silent flag lets it act only once.
        AfterEachByte([&] {
            // The read takes one request more than on a clean line.
            if (!answersAfterTheRead && !silent && Requests().size() - start == clean.size() - before + 1)
                silent = true, pager_->FaultsNow().noAnswer = vxnsim::kForever;
        });
        // Row 16's first reply (row 8's bytes) is contradicted by the two
        // after it: the read is in doubt, and says so once row 8 is put back.
        bios::test::PushKey(kEscape);
        // Both rounds return the same code, because the user has been told in either case. Only
        // the texts on the screen tell a repaired pager from one that stopped answering.
        EXPECT_EQ(PagerAccess(CMD_READ), RESULT_REPORTED);
        if (answersAfterTheRead) {
            EXPECT_STREQ(StatusLineBuffer, "Line fault: 1 place(s) of the pager put back");
            EXPECT_EQ(PagerImage(), image);
            EXPECT_TRUE(ScreenShows("row 16 of the configuration EEPROM"));
        } else {
            EXPECT_TRUE(ScreenShows("message 103"));
        }
        EXPECT_EQ(KeepaliveActive, 1);
        AfterEachByte(nullptr);
        // The silent round leaves the pager mute, so the fault is taken back here.
        pager_->FaultsNow().noAnswer = 0;
    }
}

// Starts each test with product 18 loaded and the port open. The tests set the user group and the
// pager's bytes themselves, because these decide whether programming goes ahead, asks or stops.
class ProgrammingTest : public PagerOperationsTest {
protected:
    void SetUp() override
    {
        PagerOperationsTest::SetUp();
        Load(18);
        OpenPager();
        // Cleared so that a 1 found afterwards was set by the programming itself.
        CCFDataCloned = 0;
    }
};

TEST_F(ProgrammingTest, ServicingProgramsAFreshType31PagerWholly)
{
    UserGroup = SERVICING;
    PagerImage().fill(0xFF); // erased: product type 31, build id FFh
    PagerImage()[4] = 0x42;
    // These flags are set in the data to show that programming clears them: none may reach the
    // pager as 1.
    for (int item : {105, 165, 166, 183})
        SetWord(item, 1);
    SetWord(114, 777);
    bios::test::PushKey(kEnter); // the pager is a P31 - go on
    ASSERT_EQ(ProgramPagerInteractive(), 0);

    // The exact list shows two things: row 1 is written too, which POS leaves out in the test
    // below, and the flag writes of the reset sequence do not take place.
    EXPECT_EQ(RowWrites(), (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56}));
    EXPECT_TRUE(ReleaseWasLast());
    // Comparing the whole byte with 18 also proves that the three bits above the product type are
    // 0.
    EXPECT_EQ(PagerImage()[0], 18) << "product type, flags 105 and 166 clear";
    EXPECT_EQ(PagerImage()[4], 0x42) << "the pager's own build id";
    EXPECT_EQ(PagerImage()[35] & 0x03, 0) << "items 165 and 183 clear";
    EXPECT_EQ(Word(kBuildIdItem), 0x42u);
    EXPECT_EQ(CCFDataCloned, 1);
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
}

TEST_F(ProgrammingTest, POSAndServicingKeepThePagersClockCorrectionAfterAClone)
{
    UserGroup = POS;
    PagerImage().fill(0);
    PagerImage()[0] = 18;
    // The sign bit plus 3. The data set below holds 10, so the two sources cannot be confused.
    PagerImage()[5] = 0x83; // -3
    SetWord(106, 10);
    CCFDataCloned = 1;
    ASSERT_EQ(ProgramPagerInteractive(), 0);
    // Word returns the value unsigned; the cast brings back the sign, FFFDh becoming -3.
    EXPECT_EQ(int16_t(Word(106)), -3);
    EXPECT_EQ(PagerImage()[5], 0x83);
    EXPECT_EQ(RowWrites().size(), 7u) << "row 1 is not written by POS";
}

TEST_F(ProgrammingTest, APagerOfAnotherProductIsRefusedOrConfirmedByUserGroup)
{
    struct Case {
        int group, key;
        bool programmed;
    };
    // The data is for product 18 and the pager says 5. POS and SERVICING get a message that only
    // closes, while MANUFACTURING and DEVELOPMENT get a question in which Enter goes on and Escape
    // stops.
    const Case cases[] = {
        {POS, kEscape, false},         {SERVICING, kEscape, false}, {MANUFACTURING, kEscape, false},
        {MANUFACTURING, kEnter, true}, {DEVELOPMENT, kEnter, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " key " << c.key);
        UserGroup = c.group;
        PagerImage().fill(0);
        PagerImage()[0] = 5;
        // All cases share one pager and its log, so only the rows added by this case are counted.
        const size_t before = RowWrites().size();
        bios::test::PushKey(c.key);
        EXPECT_EQ(ProgramPagerInteractive(), c.programmed ? 0 : RESULT_REPORTED);
        EXPECT_EQ(RowWrites().size() - before, c.programmed ? 8u : 0u);
        EXPECT_EQ(PagerImage()[0], c.programmed ? 18 : 5);
        const bool asked = c.group == MANUFACTURING || c.group == DEVELOPMENT;
        EXPECT_TRUE(ScreenShows(asked ? "Pager is P5 - go on?" : "Pager is P5 - stop"));
        // An empty queue shows that a dialog really took the key; one left over would answer the
        // next case's dialog.
        EXPECT_TRUE(bios::test::KeyQueueEmpty());
        // After successful programming this function returns with the keepalive still off, but a
        // refusal turns it on again. Callers must not expect the same state from both.
        EXPECT_EQ(KeepaliveActive, c.programmed ? 0 : 1);
    }
}

// While the log is written, and asks about its disk, the status line says the
// pager is programmed, not the last step's progress; a log not written is
// an error and the data set is not taken as the pager's.
TEST_F(ProgrammingTest, TheLogIsWrittenUnderTheProgrammedStatus)
{
    UserGroup = MANUFACTURING;
    // Static, so that the replacement hook below can reach them without captures.
    static std::string statusAtLog;
    static int logResult;
    // The hook is global, so the old one is kept and put back after the loop for the tests that
    // follow.
    const auto savedLogData = Hooks.LogData;
    Hooks.LogData = [] {
        // The text is copied while the hook runs, because the status line may have changed by the
        // time programming returns.
        statusAtLog = StatusLineBuffer;
        return logResult;
    };
    for (int result : {0, int(RESULT_FILE_IO)}) {
        SCOPED_TRACE(result);
        PagerImage().fill(0);
        PagerImage()[0] = 18;
        CCFDataCloned = 0;
        logResult = result;
        statusAtLog.clear();
        if (result != 0)
            bios::test::PushKey(kEscape); // closes the error
        EXPECT_EQ(ProgramPagerInteractive(), result == 0 ? 0 : RESULT_REPORTED);
        EXPECT_EQ(statusAtLog, "message 125");
        EXPECT_EQ(ScreenShows("message 112"), result != 0);
        // With a failed log the pager has been programmed, yet the flag stays 0 and the call
        // reports an error.
        EXPECT_EQ(CCFDataCloned, result == 0 ? 1 : 0);
        EXPECT_TRUE(bios::test::KeyQueueEmpty());
    }
    Hooks.LogData = savedLogData;
}

// Whatever brought product type 7 into the data set (the fixture defines no
// product 7), neither programming nor the prompts command sends anything.
TEST_F(ProgrammingTest, AnUndefinedProductTypeIsRefusedBeforeThePagerIsTouched)
{
    // This group may confirm a pager of another product, so the refusal below comes from the
    // undefined type and not from the group's rights.
    UserGroup = DEVELOPMENT;
    PagerImage().fill(0);
    PagerImage()[0] = 18;
    const auto image = PagerImage();
    SetWord(kProductTypeItem, 7);
    for (int command : {CMD_PROGRAM, CMD_PROGRAM_PROMPTS}) {
        SCOPED_TRACE(command);
        const size_t before = Requests().size();
        bios::test::PushKey(kEscape);
        EXPECT_EQ(PagerAccess(command), RESULT_REPORTED);
        EXPECT_TRUE(ScreenShows("message 156"));
        EXPECT_EQ(Requests().size(), before) << "nothing was sent to the pager";
        EXPECT_EQ(PagerImage(), image);
        EXPECT_EQ(DOSReturnCode, UNKNOWN_PRODUCT_TYPE);
        EXPECT_TRUE(bios::test::KeyQueueEmpty());
    }
}

TEST_F(ProgrammingTest, ASilentPagerIsReportedWithTheKeepaliveBackOn)
{
    UserGroup = MANUFACTURING;
    // The pager stays mute for the whole call, so this covers the way out when no answer comes at
    // all.
    pager_->FaultsNow().noAnswer = vxnsim::kForever;
    bios::test::PushKey(kEscape);
    EXPECT_EQ(ProgramPagerInteractive(), RESULT_REPORTED);
    EXPECT_EQ(DOSReturnCode, PAGER_NOT_RESPONDING);
    EXPECT_EQ(KeepaliveActive, 1);
    EXPECT_TRUE(ScreenShows("message 103"));
}

// Checks which commands PagerAccess accepts in each mode. Whatever the outcome, it must return
// with the keepalive on and with nothing sent to the pager.
TEST_F(ProgrammingTest, CommandTableByMode)
{
    struct Case {
        int mode, command, result, exitCode;
        int key; // for a dialog, 0 none
    };
    // An unknown command does not always set the exit code: CMD_RDVERIFY in interactive mode
    // leaves it at 0, while the next two set INTERNAL_FAILURE.
    const Case cases[] = {
        {INTERACTIVE_MODE, CMD_RDVERIFY, RESULT_UNKNOWN_COMMAND, 0, 0},
        {INTERACTIVE_MODE, CMD_PRINT_SCREEN, RESULT_UNKNOWN_COMMAND, INTERNAL_FAILURE, 0},
        {COMMAND_MODE, CMD_CHOOSE_PORT, RESULT_UNKNOWN_COMMAND, INTERNAL_FAILURE, 0},
        {INTERACTIVE_MODE, CMD_CHOOSE_PORT, RESULT_REPORTED, 0, kEscape}, // the port dialog left with Esc: no change
    };
    // The table of fitted ports is global, so the entry for COM1 is kept here and put back after
    // the loop.
    const int fitted = SerialPortsFitted[0];
    SerialPortsFitted[0] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " command " << c.command);
        OperatingMode = c.mode;
        // Both globals get known values in each round. Otherwise an exit code from the case
        // before, or a keepalive already on, would hide what this call does.
        DOSReturnCode = 0;
        KeepaliveActive = 0;
        if (c.key)
            bios::test::PushKey(c.key);
        EXPECT_EQ(PagerAccess(c.command), c.result);
        EXPECT_EQ(DOSReturnCode, c.exitCode);
        EXPECT_EQ(KeepaliveActive, 1);
        EXPECT_TRUE(Requests().empty());
    }
    SerialPortsFitted[0] = fitted;
}

// Enter on the port already in use looks for the optical interface again; a
// line that has failed is opened again, and the warning says why it failed.
TEST_F(ProgrammingTest, ChoosingTheCurrentPortLooksForTheInterfaceAgain)
{
    struct Case {
        const char* name;
        std::function<void()> line;
        const char* warning; // null: none
    };
    // Each entry prepares its own state of the line before the dialog opens, and names a piece of
    // the warning expected from it.
    const Case cases[] = {
        {"interface found", [this] { OpenPager(); }, nullptr},
        {"CTS stuck off", [this] { OpenPager("cts=off"); }, "No interface on COM1"},
        {"no such device",
         [] {
             host::test::SetSetting("VXN_COM1", "/nonexistent/ttyUSB9");
             pc::test::ResetHardware();
         },
         "(VXN_COM1=/nonexistent/ttyUSB9:"}, // the dialog wraps the rest
    };
    const int fitted = SerialPortsFitted[0];
    SerialPortsFitted[0] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.line();
        bios::test::PushKey(kEnter);  // COM1, as before
        bios::test::PushKey(kEscape); // closes the warning
        PagerAccess(CMD_CHOOSE_PORT);
        // Both keys are always queued, but the Escape is read only if a warning appears. A key
        // left over therefore means no warning was shown, as expected when the interface is found.
        EXPECT_EQ(bios::test::KeyQueueEmpty(), c.warning != nullptr);
        if (c.warning) {
            EXPECT_TRUE(ScreenShows(c.warning));
        }
        // The first case leaves its Escape behind; the queue is set up anew so that the next
        // dialog does not read it before its Enter.
        bios::test::UseKeyQueue();
    }
    // The device name set by the last case would otherwise stay in force for later tests.
    host::test::ClearSettings();
    SerialPortsFitted[0] = fitted;
}

} // namespace
