// Range checks of items and code digits, with and without correction.
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "tests/dataset/DataSetFixture.h"
#include "tools/vxndb/DatabaseBuilder.h"

namespace {

constexpr int kEscape = 0x1B;

class RangeCheckTest : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        vxndb::SetMessage(db_, 99, "%s is outside its limits");
        vxndb::SetMessage(db_, 150, "Values corrected");
    }
};

TEST_F(RangeCheckTest, LimitsWithAndWithoutCorrection)
{
    AddItem(10, UNSIGNED_INT, 1, 10).defaultValue = 5;
    struct Case {
        int mode;
        int correct;
        int itemResult;
        int allResult;
        uint32_t after;
        int exitCode;
        bool message99;
    };
    const Case cases[] = {
        {COMMAND_MODE, 0, RESULT_OUT_OF_RANGE, RESULT_OUT_OF_RANGE, 0, RANGE_CHECK_FAILURE, false},
        {INTERACTIVE_MODE, 0, RESULT_OUT_OF_RANGE, RESULT_OUT_OF_RANGE, 0, RANGE_CHECK_FAILURE, true},
        {COMMAND_MODE, 1, WARNING_RANGE_CHECK_DIGITS, RESULT_OUT_OF_RANGE, 1, RANGE_CHECK_FAILURE, false},
        {INTERACTIVE_MODE, 1, WARNING_RANGE_CHECK_DIGITS, WARNING_RANGE_CHECK, 1, SUCCESSFUL_BUT_WARNINGS_ISSUED,
         false},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " correct " << c.correct);
        OperatingMode = c.mode;
        DOSReturnCode = 0;
        bios::test::UseHeadlessScreen();
        SetWord(10, 0);
        EXPECT_EQ(RangeCheckDataItem(1, 10, 0, c.correct), c.itemResult);
        SetWord(10, 0);
        bios::test::PushKey(kEscape);
        EXPECT_EQ(RangeCheckAll(1, c.correct), c.allResult);
        EXPECT_EQ(Word(10), c.after);
        EXPECT_EQ(DOSReturnCode, c.exitCode);
        EXPECT_EQ(ScreenShows("ITEM10 is outside its limits"), c.message99);
        EXPECT_EQ(ScreenShows("Values corrected"), c.mode == INTERACTIVE_MODE && c.correct);
    }
    SetWord(10, 10);
    EXPECT_EQ(RangeCheckAll(1, 0), 0);
}

TEST_F(RangeCheckTest, NumericLimitsByType)
{
    AddItem(kSerialNumberItem, UNSIGNED_LONG, 1, 500);
    AddItem(10, SIGNED_INT, 0xFFF6, 10);
    AddItem(11, HEXADECIMAL, 0x10, 0x1F);
    AddItem(12, UNSIGNED_LONG, 0x10000, 0x20000);
    const struct {
        int item;
        uint32_t value;
        int result;
    } cases[] = {
        {kSerialNumberItem, 0xFFFFFFFF, 0},
        {kSerialNumberItem, 0xFFFFFFFE, RESULT_OUT_OF_RANGE},
        {kSerialNumberItem, 500, 0},
        {kSerialNumberItem, 0, RESULT_OUT_OF_RANGE},
        {10, 0xFFF6, 0},
        {10, 0xFFF5, RESULT_OUT_OF_RANGE},
        {10, 10, 0},
        {10, 11, RESULT_OUT_OF_RANGE},
        {10, 0, 0},
        {11, 0x1F, 0},
        {11, 0x20, RESULT_OUT_OF_RANGE},
        {12, 0x10000, 0},
        {12, 0xFFFF, RESULT_OUT_OF_RANGE},
    };
    Load();
    for (const auto& c : cases) {
        SetWord(c.item, c.value);
        EXPECT_EQ(RangeCheckDataItem(1, c.item, 0, 0), c.result) << "item " << c.item << " value " << c.value;
    }
    SetWord(10, 20);
    EXPECT_EQ(RangeCheckDataItem(1, 10, 0, 1), WARNING_RANGE_CHECK_DIGITS);
    EXPECT_EQ(static_cast<int16_t>(Word(10)), -10);
}

TEST_F(RangeCheckTest, EnumerationsCountOnlyTheEntriesThatApply)
{
    auto& item = AddItem(37, ENUMERATED, '1');
    for (char value : std::string("012345"))
        item.enums.push_back({static_cast<uint8_t>(value), 0});
    const struct {
        int product;
        uint32_t value;
        int result;
    } cases[] = {{5, '5', 0}, {0, '4', 0}, {0, '5', RESULT_OUT_OF_RANGE}, {16, '5', 0}, {16, '6', RESULT_OUT_OF_RANGE}};
    Load();
    for (const auto& c : cases) {
        SetWord(kProductTypeItem, c.product);
        SetWord(37, c.value);
        EXPECT_EQ(RangeCheckDataItem(1, 37, 0, 0), c.result) << "product " << c.product << " value " << c.value;
    }
    EXPECT_EQ(RangeCheckDataItem(1, 37, 0, 1), WARNING_RANGE_CHECK_DIGITS);
    EXPECT_EQ(Word(37), uint32_t('1'));
}

TEST_F(RangeCheckTest, SVCDigitWithoutRelatedItemsMustBePrintable)
{
    Load();
    SetText(kSVCItem, "AB");
    EXPECT_EQ(RangeCheckDataItem(1, kSVCItem, 2, 0), 0);
    EXPECT_EQ(RangeCheckDataItem(1, kSVCItem, 3, 0), RESULT_OUT_OF_RANGE) << "a zero byte";
    EXPECT_EQ(RangeCheckDataItem(1, kSVCItem, 3, 1), WARNING_RANGE_CHECK_DIGITS);
    EXPECT_EQ(Slot(kSVCItem).substr(0, 4), std::string("AB \0", 4));
}

TEST_F(RangeCheckTest, POCDigitWithoutProductItemsMustHoldZero)
{
    AddItem(20, UNSIGNED_INT).productTypes = 1u << 5;
    POCMap(4) = {0, "5", {{20, {1}}}};
    Load(0);
    OperatingMode = INTERACTIVE_MODE;
    SetText(kPOCItem, "0005");
    EXPECT_EQ(RangeCheckDataItem(1, kPOCItem, 4, 0), RESULT_DIGIT_RANGE_ERRORS);
    EXPECT_EQ(DOSReturnCode, RANGE_CHECK_FAILURE);
    EXPECT_EQ(Text(kPOCItem), "0000");
    SetText(kPOCItem, "0005");
    EXPECT_EQ(RangeCheckAll(1, 0), RESULT_REPORTED);
    EXPECT_FALSE(ScreenShows("outside its limits")) << "stopped without message 99";
    SetText(kPOCItem, "0005");
    EXPECT_EQ(RangeCheckDataItem(1, kPOCItem, 4, 1), 0);
    EXPECT_EQ(Text(kPOCItem), "0000");
    SetText(kPOCItem, std::string("00") + '\0');
    EXPECT_EQ(RangeCheckDataItem(1, kPOCItem, 3, 0), RESULT_DIGIT_RANGE_ERRORS)
        << "a POC digit without related items is forced as well";
}

TEST_F(RangeCheckTest, CodeDigitsWithItemsTakeTheirItemsCharacters)
{
    // POC digit 2 shows item 71 ("X" or "Y", minimum "Y") and sets item 20.
    AddItem(20, UNSIGNED_INT);
    AddItem(71, PSEUDO_ENUMERATED, 'Y').enums = {{'X', 0}, {'Y', 0}};
    POCMap(2) = {71, "XY", {{20, {4, 5}}}};
    Load();
    OperatingMode = INTERACTIVE_MODE;
    SetText(kPOCItem, "0X");
    EXPECT_EQ(RangeCheckDataItem(1, kPOCItem, 2, 0), 0);
    EXPECT_EQ(RangeCheckDataItem(1, 71, 0, 0), 0);
    SetText(kPOCItem, "0Q");
    EXPECT_EQ(RangeCheckDataItem(1, 71, 0, 0), RESULT_OUT_OF_RANGE);
    EXPECT_EQ(RangeCheckDataItem(1, kPOCItem, 2, 0), RESULT_OUT_OF_RANGE);
    EXPECT_EQ(RangeCheckDataItem(1, kPOCItem, 2, 1), WARNING_RANGE_CHECK_DIGITS);
    EXPECT_EQ(Text(kPOCItem).substr(0, 2), "0Y");

    SetText(kPOCItem, "0Q");
    SetWord(20, 0);
    bios::test::PushKey(kEscape);
    EXPECT_EQ(RangeCheckAll(1, 1), WARNING_RANGE_CHECK);
    EXPECT_EQ(Text(kPOCItem).substr(0, 2), "0Y");
    EXPECT_EQ(Word(20), 5u) << "the corrected digit's items follow its row";
}

TEST_F(RangeCheckTest, UnknownItemsAndUncheckedTypes)
{
    AddItem(11, CHAR_STRING, 5, 6);
    Load();
    SetText(11, "anything");
    EXPECT_EQ(RangeCheckDataItem(1, 11, 0, 0), 0);
    EXPECT_EQ(RangeCheckDataItem(1, 50, 0, 0), RESULT_ITEM_NOT_IN_DATABASE);
    EXPECT_EQ(RangeCheckDataItem(1, kSVCItem, 18, 0), RESULT_ITEM_NOT_IN_DATABASE);
    EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE);
}

} // namespace
