// Binding and initialisation of the data sets to database and product defaults.
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "tests/dataset/DataSetFixture.h"

namespace {

TEST_F(DataSetTest, DatabaseDefaultsByType)
{
    // Only the low 16 bits of the default belong to this type: 0xFFFF, which is -1 as a signed
    // value. Item 13 is cut in the same way, from 0x12345678 to 0x5678.
    AddItem(10, SIGNED_INT).defaultValue = 0xFFFFFFFF;
    AddItem(11, CHAR_STRING).defaultValue = 32;
    // 80 bits make 10 characters, which is where the text ends. The default character 32, a space,
    // nevertheless fills the whole slot of 32 bytes.
    Item(11).bitLength = 80;
    AddItem(12, UNSIGNED_LONG).defaultValue = 0x89ABCDEF;
    AddItem(13, HEXADECIMAL).defaultValue = 0x12345678;
    Item(kProductTypeItem).defaultValue = 3;
    Load(5);
    for (int set = 0; set < 2; ++set) {
        EXPECT_EQ(static_cast<int16_t>(Word(10, set)), -1);
        EXPECT_EQ(Text(11, set), std::string(10, ' '));
        EXPECT_EQ(Slot(11, set), std::string(32, ' '));
        EXPECT_EQ(Word(12, set), 0x89ABCDEFu);
        EXPECT_EQ(Word(13, set), 0x5678u);
        EXPECT_EQ(Word(kProductTypeItem, set), 5u) << "the product type, not the item's default";
    }
}

TEST_F(DataSetTest, BothSetsStartEqualAndApart)
{
    AddItem(10, UNSIGNED_INT).defaultValue = 4;
    AddItem(11, CHAR_STRING).defaultValue = 'Q';
    // defaultItems names the items, and each product's values follow the same order. Product 2
    // gives item 10 the value 9, which replaces the database default of 4.
    db_.defaultItems = {10};
    db_.defaults[2].values = {9};
    db_.defaults[2].poc = "AB";
    Load(2);
    for (int item : {10, 11, kSVCItem, kPOCItem, kProductTypeItem})
        EXPECT_EQ(Slot(item, 0), Slot(item, 1)) << "item " << item;
    EXPECT_EQ(Word(10), 9u);

    // Makes the two sets differ, so that initialising one can be seen not to reach the other.
    SetWord(10, 1, 0);
    InitialiseDataSet(READ_WRITE_DATA_SET, 2);
    EXPECT_EQ(Word(10, 0), 1u) << "initialising one set leaves the other";
    InitialiseDataSet(READ_ONLY_DATA_SET, 2);
    EXPECT_EQ(Word(10, 0), 9u);
}

TEST_F(DataSetTest, DigitsBindToTheirCodeCharacters)
{
    AddItem(70, PSEUDO_ENUMERATED);
    AddItem(71, PSEUDO_ENUMERATED);
    AddItem(72, PSEUDO_ENUMERATED); // named by no map
    AddItem(73, UNSIGNED_INT);      // named by a map but no digit item
    // Digit 17 is the last character of the SVC, so item 70 reads the 'Q' at index 16.
    SVCMap(17) = {70, "", {}};
    POCMap(1) = {71, "", {}};
    SVCMap(1) = {73, "", {}};
    Load();
    SetText(kSVCItem, "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(Word(70), uint32_t('Q'));
    SetWord(71, 'Z', 0);
    EXPECT_EQ(Slot(kPOCItem, 0)[0], '0') << "a POC digit without related items is always 0";
    SetWord(72, 'K', 1);
    // If item 73 were bound to SVC digit 1, this write would put the bytes 'B' and 'A' at the
    // start of the code.
    SetWord(73, 0x4142);
    EXPECT_EQ(Text(kSVCItem), "ABCDEFGHIJKLMNOPQ") << "an item of another type keeps its own slot";
    EXPECT_EQ(Word(73), 0x4142u);
}

TEST_F(DataSetTest, CodeDefaultsSetTheItemsBehindTheirDigits)
{
    // SVC digit 1: item 20 by rows "1" (5) and "2" (6); SVC digit 5: item 21,
    // which product 0 does not have.
    AddItem(20, UNSIGNED_INT).defaultValue = 1;
    AddItem(21, UNSIGNED_INT).defaultValue = 2;
    // Clears bit 0 alone, so the item exists for each product type except 0.
    Item(21).productTypes = ~1u;
    AddItem(22, UNSIGNED_INT).defaultValue = 3;
    // Item number 0 means the digit has no pseudo-enumerated item. Its rows still apply to the
    // related items.
    SVCMap(1) = {0, "12", {{20, {5, 6}}}};
    SVCMap(5) = {0, "9", {{21, {8}}}};
    SVCMap(6) = {0, "9", {{22, {8}}}};
    db_.defaultItems = {20, 22};
    // Defaults are applied in layers. Item 20 goes from 1 in the database to 7 for the product,
    // and then to 5 because digit 1 is '1'. Item 22 goes from 3 to 4 and stops there.
    db_.defaults[0].values = {7, 4};
    db_.defaults[0].svc = "12";
    Load(0);
    EXPECT_EQ(Word(20), 5u) << "the digit's row wins over both defaults";
    // Digits 3 and 4 keep zero bytes. Digit 5 is forced to '0' because its one item does not exist
    // for product 0. With the 12 zero bytes after it this makes the 17 of the slot.
    EXPECT_EQ(Slot(kSVCItem), std::string("12\0\0"
                                          "0",
                                          5) +
                                  std::string(12, '\0'));
    EXPECT_EQ(Word(21), 2u);
    EXPECT_EQ(Word(22), 4u) << "digit 6 holds a zero byte: no row, its items keep the earlier defaults";
    EXPECT_EQ(DOSReturnCode, RANGE_CHECK_FAILURE);
}

TEST_F(DataSetTest, StringItemsTakeTheBytesOfTheirProductDefault)
{
    AddItem(11, CHAR_STRING).bitLength = 64;
    AddItem(12, CHAR_STRING).bitLength = 64;
    db_.defaultItems = {11, 12};
    // Stored with the low byte first, 0x44434241 is 41 42 43 44, the text "ABCD".
    db_.defaults[0].values = {0x44434241, 0x48474645};
    Load(0);
    EXPECT_EQ(Text(11), "ABCD") << "the four bytes of the value, not the next default";
    EXPECT_EQ(Text(12), "EFGH") << "nothing read beyond the last default";
}

TEST_F(DataSetTest, DefaultsForUnknownItemsAreSkipped)
{
    AddItem(20, UNSIGNED_INT);
    // Item 50 does not exist but still uses up its place in the values: item 20 gets the second
    // value, 2, and not the 1.
    db_.defaultItems = {50, 20};
    db_.defaults[0].values = {1, 2};
    Load(0);
    EXPECT_EQ(Word(20), 2u);
    EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE);
}

TEST_F(DataSetTest, ProductWithoutDefaultsKeepsTheDatabaseDefaults)
{
    AddItem(20, UNSIGNED_INT).defaultValue = 3;
    Item(kSVCItem).defaultValue = 'S';
    db_.defaultItems = {20};
    // This default belongs to product 0 and must not reach product type 3.
    db_.defaults[0].values = {9};
    Load(3); // product type 3 is not defined
    EXPECT_EQ(Word(20), 3u);
    EXPECT_EQ(Word(kProductTypeItem), 3u);
    EXPECT_EQ(Text(kSVCItem), std::string(17, 'S'));
    EXPECT_EQ(DOSReturnCode, 0);
}

} // namespace
