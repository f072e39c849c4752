// The code digits and the items behind them, in both directions.
#include "dataset/CodeDigits.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "tests/dataset/DataSetFixture.h"

namespace {

// Tests that need another map or other item properties change db_ after SetUp and before Load,
// because Load builds the database from db_.
class CodeDigitsTest : public DataSetTest {
protected:
    // SVC digit 3: pseudo-enumerated item 70, related items 20 and 21,
    // rows "A" (20 = 1, 21 = 0) and "B" (20 = 1, 21 = 1); the SVC default
    // holds "A" there.
    void SetUp() override
    {
        DataSetTest::SetUp();
        AddItem(20, UNSIGNED_INT);
        AddItem(21, UNSIGNED_INT);
        AddItem(70, PSEUDO_ENUMERATED).enums = {{'A', 0}, {'B', 0}};
        // The characters of "AB" are the rows, and each related item lists one value per row in
        // the same order. Row "B" is index 1, so it stands for item 20 = 1 and item 21 = 1.
        SVCMap(3) = {70, "AB", {{20, {1, 1}}, {21, {0, 1}}}};
        // Digit 3 is index 2 of the code. Products without an SVC default have an empty string
        // here and are passed over, as there is no index 2 to write.
        for (auto& defaults : db_.defaults)
            if (!defaults.svc.empty())
                defaults.svc[2] = 'A';
    }
    // Digits count from 1 and the slot from 0. The whole slot is read, so a digit behind a zero
    // byte can still be inspected.
    char SVCDigit(int digit, int set = 1) const { return Slot(kSVCItem, set)[digit - 1]; }
    char POCDigit(int digit, int set = 1) const { return Slot(kPOCItem, set)[digit - 1]; }
};

TEST_F(CodeDigitsTest, ItemValuesGiveTheDigitCharacter)
{
    Load();
    SetWord(20, 1);
    const struct {
        // Item 20 stays 1, so item 21 alone picks the row. The value 2 is in no row: the digit
        // becomes UNKNOWN_DIGIT_VALUE, and the update still returns 0.
        uint32_t item21;
        char digit;
    } cases[] = {{1, 'B'}, {0, 'A'}, {2, UNKNOWN_DIGIT_VALUE}};
    for (const auto& c : cases) {
        SetWord(21, c.item21);
        EXPECT_EQ(UpdateSVCorPOCfromDataItem(21, 1, 1), 0);
        EXPECT_EQ(SVCDigit(3), c.digit) << "item 21 = " << c.item21;
        EXPECT_EQ(Word(70), uint32_t(c.digit)) << "the pseudo-enumerated item is the digit";
    }
    EXPECT_EQ(UpdateSVCorPOCfromDataItem(kProductTypeItem, 1, 1), 0) << "an item of no digit";
}

TEST_F(CodeDigitsTest, DigitCharacterGivesTheItemValues)
{
    Load();
    // 9 is in neither row, so the values 1 and 0 read afterwards can come only from row "A".
    SetWord(20, 9);
    SetWord(21, 9);
    SetWord(70, 'A');
    EXPECT_EQ(UpdateDataItemsFromSVC(1, 1, 3), 0);
    EXPECT_EQ(Word(20), 1u);
    EXPECT_EQ(Word(21), 0u);

    // Without a row for the character nothing is written, so both items keep what row "A" gave
    // them.
    SetWord(70, 'C');
    EXPECT_EQ(UpdateDataItemsFromSVC(1, 1, 3), RESULT_OUT_OF_RANGE) << "no row for C";
    EXPECT_EQ(DOSReturnCode, RANGE_CHECK_FAILURE);
    EXPECT_EQ(Word(20), 1u);
    EXPECT_EQ(Word(21), 0u);
}

TEST_F(CodeDigitsTest, ProtectedItemsChangeNoneOfTheDigitsItems)
{
    // Two bits per user group: each group gets protection 1, which refuses an unforced change.
    Item(21).protections = 0b01'01'01'01;
    Load();
    UserGroup = DEVELOPMENT;
    // Row "B" asks for 1 in both items, while both now hold 0. Item 20 would accept it and item 21
    // would not, so the unforced call must leave the pair alone rather than store half a row. The
    // forced call below writes both.
    SetWord(20, 0);
    SetWord(70, 'B');
    EXPECT_EQ(UpdateDataItemsFromSVC(1, 0, 3), RESULT_OUT_OF_RANGE);
    EXPECT_EQ(DOSReturnCode, RANGE_CHECK_FAILURE);
    EXPECT_EQ(Word(20), 0u) << "item 20 could take its value but stays";
    EXPECT_EQ(Word(21), 0u);
    EXPECT_EQ(UpdateDataItemsFromSVC(1, 1, 3), 0);
    EXPECT_EQ(Word(21), 1u);
}

TEST_F(CodeDigitsTest, DigitWithoutProductItemsIsForcedToZero)
{
    // Bit 5 alone is set, so both related items exist for product type 5 only, and digit 3 has no
    // usable item under product 0.
    Item(20).productTypes = 1u << 5;
    Item(21).productTypes = 1u << 5;
    Load(0);
    SetWord(20, 7);
    SetWord(70, 'A');
    EXPECT_EQ(SVCDigit(3), '0') << "a write of the pseudo-enumerated item is forced back";
    // Here the 'A' arrives through the SVC item itself. Row "A" exists and would set item 20 to 1,
    // but the update forces the digit to '0' and leaves the 7 in place.
    SetText(kSVCItem, "ABA");
    EXPECT_EQ(UpdateDataItemsFromSVC(1, 1, 3), 0);
    EXPECT_EQ(SVCDigit(3), '0');
    EXPECT_EQ(Word(20), 7u) << "its items are not touched";
    EXPECT_EQ(DOSReturnCode, 0);

    // Product support is looked up from the current product type, so changing item 101 makes the
    // digit usable again without another Load.
    SetWord(kProductTypeItem, 5);
    SetWord(70, 'A');
    EXPECT_EQ(SVCDigit(3), 'A');
}

TEST_F(CodeDigitsTest, ForcingOfDigitsWithoutRelatedItems)
{
    Load();
    SetText(kSVCItem, "XXXXX");
    SetText(kPOCItem, "XXXXX");
    // The result is 0 when the digit has been set to '0' and 2 when it is left as it was. Digit 4
    // has no related items in either code, yet only the POC digit is forced.
    EXPECT_EQ(ForcePOCDigitToZ(1, 4), 0);
    EXPECT_EQ(POCDigit(4), '0');
    EXPECT_EQ(ForceSVCDigitToZ(1, 4), 2);
    EXPECT_EQ(SVCDigit(4), 'X');
    EXPECT_EQ(ForceSVCDigitToZ(1, 3), 2) << "its items exist";
    EXPECT_EQ(SVCDigit(3), 'X');
}

TEST_F(CodeDigitsTest, ForcedDigitBeyondZeroBytesIsKept)
{
    // With no product bit set the two items exist for no product, so digit 3 counts as one without
    // items.
    Item(20).productTypes = 0;
    Item(21).productTypes = 0;
    Load();
    // The text ends after one character, so digit 3 lies behind a zero byte. Its '0' has to be
    // looked for in the slot, as the text would still read "1".
    SetText(kSVCItem, "1");
    EXPECT_EQ(ForceSVCDigitToZ(1, 3), 0);
    // The literal is split so that the '0' after the zero byte is not read as part of the octal
    // escape. The length 4 is given because the string would otherwise end at the first zero byte.
    EXPECT_EQ(Slot(kSVCItem).substr(0, 4), std::string("1\0"
                                                       "0\0",
                                                       4));
}

TEST_F(CodeDigitsTest, AnItemInBothCodesBelongsToItsPOCDigit)
{
    AddItem(71, PSEUDO_ENUMERATED);
    // Item 21 now stands behind POC digit 2 as well as SVC digit 3. Its value 1 is at index 1 of
    // the list, which is row "Y".
    POCMap(2) = {71, "XY", {{21, {0, 1}}}};
    Load();
    SetText(kSVCItem, "ZZZZ");
    SetText(kPOCItem, "ZZZZ");
    SetWord(20, 1);
    SetWord(21, 1);
    EXPECT_EQ(UpdateSVCorPOCfromDataItem(21, 1, 1), 0);
    EXPECT_EQ(POCDigit(2), 'Y');
    EXPECT_EQ(SVCDigit(3), 'Z') << "the SVC digit is not recomputed";

    // The position is the item's index among the digit's related items: item 21 comes first in the
    // POC map and second in the SVC map. For the pseudo-enumerated item 70 it is 0.
    int position = -1;
    EXPECT_EQ(MapDataItemToPOCDigit(21, &position), 2);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(MapDataItemToSVCDigit(21, &position), 3);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(MapDataItemToSVCDigit(70, &position), 3);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(MapDataItemToSVCDigit(kProductTypeItem, &position), 0);
    int type = -1;
    EXPECT_EQ(FindPOCorSVCDigit(71, &type), 2);
    EXPECT_EQ(type, POC);
    EXPECT_EQ(FindPOCorSVCDigit(70, &type), 3);
    EXPECT_EQ(type, SVC);
    // Item 20 is behind SVC digit 3 only as a related item, and this lookup answers for the
    // digit's own pseudo-enumerated item. It therefore gives digit 0 and type 0.
    EXPECT_EQ(FindPOCorSVCDigit(20, &type), 0);
    EXPECT_EQ(type, 0);
}

TEST_F(CodeDigitsTest, ProtectedDigitIsNotRecomputed)
{
    // The protection that counts is that of digit item 70, not of item 21. It is 2 for each group,
    // so the unforced recomputation is refused and the 'Z' remains.
    Item(70).protections = 0b10'10'10'10;
    Load();
    UserGroup = DEVELOPMENT;
    SetText(kSVCItem, "ZZZ");
    SetWord(20, 1);
    EXPECT_EQ(UpdateSVCorPOCfromDataItem(21, 1, 0), RESULT_ITEM_NOT_WRITABLE);
    EXPECT_EQ(SVCDigit(3), 'Z');
}

TEST_F(CodeDigitsTest, DigitNumbersAndItemLists)
{
    Load();
    int items[11];
    // Filled with -1 so that the 0 ending the list at index 2 is seen to be written by the call.
    std::fill(std::begin(items), std::end(items), -1);
    EXPECT_EQ(MapSVCDigitToDataItem(3, items), 0);
    EXPECT_EQ(items[0], 20);
    EXPECT_EQ(items[1], 21);
    EXPECT_EQ(items[2], 0);
    // 25 is the last POC digit and has no related items: this succeeds with an empty list, unlike
    // a digit out of range.
    EXPECT_EQ(MapPOCDigitToDataItem(25, items), 0);
    EXPECT_EQ(items[0], 0);

    // One past the last POC digit and one before the first SVC digit. The updates report these
    // through their result alone, while the mapping of SVC digit 18 below also sets the exit code.
    EXPECT_EQ(UpdateDataItemsFromPOC(1, 1, 26), RESULT_ITEM_NOT_IN_DATABASE);
    EXPECT_EQ(UpdateDataItemsFromSVC(1, 1, 0), RESULT_ITEM_NOT_IN_DATABASE);
    EXPECT_EQ(DOSReturnCode, 0) << "no exit code for a digit out of range";
    EXPECT_EQ(MapSVCDigitToDataItem(18, items), RESULT_ITEM_NOT_IN_DATABASE);
    EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE);
}

// The type decides how many low bits count: 0x10005 equals 5 as a 16-bit type but not as
// UNSIGNED_LONG, and 0x141 equals 0x41 where one character is compared. POC, SVC and type 9 give 0
// even for equal values.
TEST(MatchedValues, ComparesInTheWidthOfTheType)
{
    const struct {
        uint32_t a;
        int type;
        uint32_t b;
        int matched;
    } cases[] = {
        {0x10005, UNSIGNED_INT, 5, 1},
        {0x10005, SIGNED_INT, 0x20005, 1},
        {0x1234, HEXADECIMAL, 0x1235, 0},
        {0x10005, UNSIGNED_LONG, 5, 0},
        {7, UNSIGNED_LONG, 7, 1},
        {0x141, PSEUDO_ENUMERATED, 0x41, 1},
        {0x141, CHAR_STRING, 0x42, 0},
        {1, POC, 1, 0},
        {1, SVC, 1, 0},
        {3, ENUMERATED, 3, 1},
        {3, 9, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchedValues(c.a, c.type, c.b), c.matched) << c.a << " type " << c.type << " " << c.b;
}

} // namespace
