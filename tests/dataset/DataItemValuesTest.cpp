// Value access: widths, strings, protection, product support, overrides,
// limits and the copy of the read-only set.
#include <cstring>

#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/BodgeTable.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/bios/Keyboard.h"
#include "tests/dataset/DataSetFixture.h"

namespace {

TEST_F(DataSetTest, NumericValuesUseOnlyTheirTypesWidth)
{
    struct Case {
        int type;
        uint32_t written;
        // The full 32 bits after the read. Where the upper half is still 0xAAAA, the access left
        // it alone, as 0x12345678 read back as 0xAAAA5678 shows.
        uint32_t read; // into a variable holding 0xAAAAAAAA
    };
    const Case cases[] = {
        {UNSIGNED_INT, 0x12345678, 0xAAAA5678},  {SIGNED_INT, 0xFFFF, 0xAAAAFFFF},
        {HEXADECIMAL, 0xBEEF, 0xAAAABEEF},       {ENUMERATED, 0x0102, 0xAAAA0102},
        {UNSIGNED_LONG, 0x12345678, 0x12345678},
    };
    for (int i = 0; i < 5; ++i)
        AddItem(10 + i, cases[i].type);
    Load();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].type);
        ASSERT_EQ(SetDataItemValue(10 + i, 1, &cases[i].written, 0), 0);
        // Set again for each type, so that leftovers of the previous read cannot pass for bytes
        // written now.
        uint32_t read = 0xAAAAAAAA;
        ASSERT_EQ(GetDataItemValue(10 + i, 1, &read), 0);
        EXPECT_EQ(read, cases[i].read);
        EXPECT_EQ(Word(10 + i, 0), 0u) << "the other set is untouched";
    }
}

TEST_F(DataSetTest, StringsFillTheirSlots)
{
    // 64 bits make 8 characters, and the default character is repeated over that length.
    AddItem(20, CHAR_STRING).bitLength = 64;
    Item(20).defaultValue = 'A';
    Load();
    EXPECT_EQ(Text(20), "AAAAAAAA");

    // A short text is padded with zero bytes to the 17 of the SVC slot, so nothing of a longer
    // earlier code stays behind it.
    SetText(kSVCItem, "12");
    EXPECT_EQ(Slot(kSVCItem), std::string("12") + std::string(15, '\0'));
    EXPECT_EQ(Text(kSVCItem), "12");

    SetText(kSVCItem, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(Text(kSVCItem), "ABCDEFGHIJKLMNOPQ") << "cut to 17 characters";
    // The cut follows the item's bit length: 64 bits keep 8 of the 10 characters.
    SetText(20, "0123456789");
    EXPECT_EQ(Text(20), "01234567");
}

TEST_F(DataSetTest, WritesFollowProtectionOfGroupAndSet)
{
    struct Case {
        int group;
        int set;
        uint32_t value;
        int force;
        // The result and the stored value are checked separately, because an accepted write of an
        // equal value and a refused write both leave the 5 in place.
        int result;
        uint32_t stored;
    };
    // Item 30 holds 5; its ServiceProt is 2, DevelopmentProt 3.
    const Case cases[] = {
        {SERVICING, 1, 5, 0, 0, 5},                          // the same value: accepted, nothing to write
        {SERVICING, 1, 6, 0, RESULT_ITEM_NOT_WRITABLE, 5},   // another value: refused
        {SERVICING, 1, 6, 1, 0, 6},                          // forced
        {DEVELOPMENT, 1, 6, 0, 0, 6},                        // editable
        {DEVELOPMENT, 0, 6, 0, RESULT_ITEM_NOT_WRITABLE, 5}, // the read-only set is never editable
        {DEVELOPMENT, 0, 5, 0, 0, 5},
        {DEVELOPMENT, 0, 6, 1, 0, 6},
    };
    AddItem(30, UNSIGNED_INT).protections = 0b11'00'10'00;
    Item(30).defaultValue = 5;
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " set " << c.set << " value " << c.value);
        // Each case starts from 5 again, or the 6 stored by an earlier case would make a later
        // write of 6 look like an unchanged value.
        SetWord(30, 5, c.set);
        UserGroup = c.group;
        EXPECT_EQ(SetDataItemValue(30, c.set, &c.value, c.force), c.result);
        EXPECT_EQ(Word(30, c.set), c.stored);
    }
    UserGroup = SERVICING;
    SetWord(30, 5);
    const uint32_t same = 5;
    // WritableItem returns 2 when the item already holds the value. SetDataItemValue reports that
    // as 0, so saving unchanged data succeeds even on a protected item.
    EXPECT_EQ(WritableItem(30, 1, &same, 0), 2);
}

TEST_F(DataSetTest, StringWritesCompareAsStrings)
{
    // No group may edit the SVC now, so the result depends on the comparison alone: "AB" equals
    // what is stored, while "AC" differs in its second character and is refused.
    Item(kSVCItem).protections = 0;
    Load();
    SetText(kSVCItem, "AB");
    EXPECT_EQ(SetDataItemValue(kSVCItem, 1, "AB", 0), 0);
    EXPECT_EQ(SetDataItemValue(kSVCItem, 1, "AC", 0), RESULT_ITEM_NOT_WRITABLE);
    EXPECT_EQ(Text(kSVCItem), "AB");
}

TEST_F(DataSetTest, ProtectionDependsOnProductGroupAndSet)
{
    // Two bits per group from the low end: groups 0 to 3 get 0, 1, 2 and 3.
    AddItem(40, UNSIGNED_INT).protections = 0b11'10'01'00;
    AddItem(41, UNSIGNED_INT).productTypes = 1u << 5;
    Load(0);
    // Set 1 gives the item's own bits. Set 0 gives 2 to the groups 1 to 3 whatever their bits say,
    // so group 1 rises from 1 to 2 and group 3 falls from 3 to 2. Group 0 stays at 0.
    const int expected[4][2] = {{0, 0}, {2, 1}, {2, 2}, {2, 3}}; // [group][set]
    for (int group = POS; group <= DEVELOPMENT; ++group)
        for (int set = 0; set < 2; ++set) {
            UserGroup = group;
            EXPECT_EQ(GetDataItemProtection(set, 40), expected[group][set]) << "group " << group << " set " << set;
        }
    // A group number outside the four known ones gets protection 0.
    UserGroup = 7;
    EXPECT_EQ(GetDataItemProtection(1, 40), 0);

    UserGroup = DEVELOPMENT;
    EXPECT_EQ(SupportedProduct(41, 1), 0);
    EXPECT_EQ(GetDataItemProtection(1, 41), 0) << "not for product 0, even for DEVELOPMENT";
    SetWord(kProductTypeItem, 5);
    EXPECT_EQ(SupportedProduct(41, 1), 1);
    EXPECT_EQ(GetDataItemProtection(1, 41), 3);
    // 0x105 has the low byte 5, which selects bit 5 of the item's product mask.
    SetWord(kProductTypeItem, 0x105);
    EXPECT_EQ(SupportedProduct(41, 1), 1) << "the low byte is the product type";
    // The product mask has 32 bits and a shift by 40 is undefined in C++, so a type this large has
    // to count as unsupported.
    SetWord(kProductTypeItem, 40);
    EXPECT_EQ(SupportedProduct(41, 1), 0) << "no product type above 31";
}

TEST_F(DataSetTest, UnknownItemNumbersAreRefused)
{
    Load();
    // 256 and -1 do not fit the 8-bit item numbers of the database, where they would turn into 0
    // and 255. 50 fits, but no such item has been added.
    for (int item : {256, -1, 50}) {
        SCOPED_TRACE(item);
        uint32_t value = 0;
        int byte, bit, length;
        const char* name;
        const EnumValueTable* table;
        uint32_t minimum, maximum;
        // The write and the check for it are forced, so a refusal cannot come from protection and
        // must come from the unknown number.
        const int results[] = {
            GetDataItemValue(item, 1, &value), SetDataItemValue(item, 1, &value, 1),
            WritableItem(item, 1, &value, 1),  GetDataItemProtection(1, item),
            GetDataItemName(item, &name),      GetDataItemEEPROMInfo(item, &byte, &bit, &length),
            GetEnumValues(item, &table, 1),    GetDataItemLimits(item, 0, &minimum, &maximum, 1),
        };
        for (int result : results)
            EXPECT_EQ(result, RESULT_ITEM_NOT_IN_DATABASE);
        // This function answers yes or no, so an unknown item is 0 here and not an error result.
        EXPECT_EQ(SupportedProduct(item, 1), 0);
        EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE);
        // Cleared so that the next item number has to set the exit code itself.
        DOSReturnCode = 0;
    }
}

TEST_F(DataSetTest, NamesAndEEPROMPlaces)
{
    auto& item = AddItem(45, UNSIGNED_INT);
    item.eepromByte = 12;
    item.firstBit = 3;
    item.bitLength = 5;
    // The item exists but its name points to a message without text, which gives a different
    // result from an unknown item.
    AddItem(46, UNSIGNED_INT).nameIndex = 2000;
    Load();
    const char* name = nullptr;
    EXPECT_EQ(GetDataItemName(45, &name), 0);
    EXPECT_STREQ(name, "ITEM45");
    EXPECT_EQ(GetDataItemName(46, &name), RESULT_UNKNOWN_MESSAGE);
    int byte = 0, bit = 0, length = 0;
    EXPECT_EQ(GetDataItemEEPROMInfo(45, &byte, &bit, &length), 0);
    // Folds the three places into one number: 12 * 100 + 3 * 10 + 5 = 1235.
    EXPECT_EQ(byte * 100 + bit * 10 + length, 1235);
}

TEST_F(DataSetTest, EnumerationCountsFollowTheOverrideRows)
{
    struct Case {
        int product;
        int ownEntries;
        int count;
    };
    // The count is the smaller of the override's and the item's own. Product 5 allows 6 entries: a
    // table of 7 is cut to 6, and a table of 4 stays at 4.
    const Case cases[] = {
        {0, 7, 5}, {5, 7, 6}, {1, 7, 5}, {16, 7, 7}, {5, 4, 4}, // a row never reaches past the item's own table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "product " << c.product << " entries " << c.ownEntries);
        // Keeps the three items added by SetUp and drops item 37 of the previous case, which would
        // otherwise be defined twice.
        db_.items.resize(3);
        auto& item = AddItem(37, ENUMERATED);
        for (int i = 0; i < c.ownEntries; ++i)
            item.enums.push_back({static_cast<uint8_t>('0' + i), 0});
        Load(c.product);
        const EnumValueTable* table = nullptr;
        EXPECT_EQ(GetEnumValues(37, &table, 1), c.count);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table[0].Value, unsigned('0'));
    }
    const EnumValueTable* table = nullptr;
    EXPECT_EQ(GetEnumValues(kProductTypeItem, &table, 1), RESULT_ITEM_NOT_IN_DATABASE) << "not enumerated";
    EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE);
}

TEST_F(DataSetTest, CodeLimitsAreThoseOfTheDigitsItemWithOverrides)
{
    // Its own limits are 1 and 2. As the item of SVC digit 2 it also supplies the limits of that
    // digit, so the SVC cases and the direct case on item 4 read the same source.
    AddItem(4, PSEUDO_ENUMERATED, 1, 2);
    AddItem(60, UNSIGNED_INT, 3, 9);
    SVCMap(2).pseudoEnumItem = 4;
    Load(0);
    struct Case {
        int item;
        int digit;
        int product;
        uint32_t minimum, maximum;
    };
    const Case cases[] = {
        {kSVCItem, 2, 0, '0', 'T'}, // row 1 of the override table
        {kSVCItem, 2, 18, 1, 2},    // product 18 is not in the row
        {4, 0, 0, '0', 'T'},
        {60, 7, 0, 3, 9}, // the digit is ignored for other items
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " product " << c.product);
        // The product is changed in the data set without another Load, because the override is
        // chosen by the value of item 101 at the time of the call.
        SetWord(kProductTypeItem, c.product);
        uint32_t minimum = 0, maximum = 0;
        EXPECT_EQ(GetDataItemLimits(c.item, c.digit, &minimum, &maximum, 1), 0);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
    }
    uint32_t minimum, maximum;
    // The numbers just outside the SVC digits 1 to 17.
    for (int digit : {0, 18})
        EXPECT_EQ(GetDataItemLimits(kSVCItem, digit, &minimum, &maximum, 1), RESULT_ITEM_NOT_IN_DATABASE);
    EXPECT_EQ(GetDataItemLimits(kSVCItem, 3, &minimum, &maximum, 1), RESULT_ITEM_NOT_IN_DATABASE)
        << "digit 3 has no item";
}

TEST_F(DataSetTest, OverrideRowsByItemAndProduct)
{
    Load(0);
    struct Case {
        int item;
        int product;
        int row;
    };
    // Row 0 means no override. An item can have several rows picked by product, as item 37 gives
    // row 4 for product 1, row 3 for product 3 and none for product 19. Items 5 and 200 have none
    // for product 0.
    const Case cases[] = {{4, 0, 1},  {4, 18, 0},   {31, 8, 2},   {31, 7, 0}, {37, 19, 0}, {37, 1, 4},
                          {37, 3, 3}, {176, 20, 7}, {177, 31, 8}, {5, 0, 0},  {200, 0, 0}};
    for (const Case& c : cases) {
        SetWord(kProductTypeItem, c.product);
        EXPECT_EQ(DataItemBodged(c.item, 1), c.row) << "item " << c.item << " product " << c.product;
    }
}

TEST_F(DataSetTest, NoOverrideWithoutAProductTypeItem)
{
    // SetUp adds the product type item 101 first, so this removes it. Item 4 would have row 1 for
    // product 0, but with no product type to look up neither an override nor product support can
    // be found.
    db_.items.erase(db_.items.begin());
    Load(0);
    EXPECT_EQ(DataItemBodged(4, 1), 0);
    EXPECT_EQ(SupportedProduct(kSVCItem, 1), 0);
}

TEST_F(DataSetTest, CloneCopiesTheReadOnlySetAndChecksIt)
{
    AddItem(10, UNSIGNED_LONG);
    AddItem(11, CHAR_STRING, 0, 0).bitLength = 40;
    AddItem(12, UNSIGNED_INT, 1, 10);
    Item(12).defaultValue = 1;
    Load(0);
    OperatingMode = INTERACTIVE_MODE;
    // From here the values go into the read-only set alone. The read-write set still holds the
    // defaults of product 0, so a match afterwards proves the copy.
    SetWord(kProductTypeItem, 5, 0);
    SetWord(10, 0xDEADBEEF, 0);
    SetText(11, "HELLO", 0);
    SetWord(12, 4, 0);
    // Cleared first, so the 1 found below was set by CloneDataSet.
    CCFDataCloned = 0;
    EXPECT_EQ(CloneDataSet(), 0);
    EXPECT_EQ(Word(10), 0xDEADBEEFu);
    EXPECT_EQ(Text(11), "HELLO");
    EXPECT_EQ(Word(12), 4u);
    EXPECT_EQ(CurrentProductType, 5);
    EXPECT_EQ(CCFDataCloned, 1);

    // 0 is below the item's minimum of 1. The copy takes it over first, and the check that follows
    // replaces it in the read-write set and turns the result into a warning.
    SetWord(12, 0, 0);
    // Queued before the call, so that a message waiting for the operator in interactive mode finds
    // a key.
    bios::test::PushKey(0x1B);
    EXPECT_EQ(CloneDataSet(), WARNING_RANGE_CHECK) << "corrected after the copy";
    EXPECT_EQ(Word(12), 1u);
}

} // namespace
