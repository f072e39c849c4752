// The product rules and the option code masks.
#include <algorithm>
#include <map>

#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "tests/dataset/DataSetFixture.h"
#include "tools/vxndb/DatabaseBuilder.h"

namespace {

constexpr int kEscape = 0x1B;
constexpr int kEnter = 0x0D;

// Every item the rules read, all valid at 0 except the selectors (none) and
// item 153 (no default for item 120).
class ProductRulesTest : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        for (int item : {103, 120, 121, 128, 129, 130, 147, 150, 153, 154, 156, 184})
            AddItem(item, UNSIGNED_INT);
        AddItem(119, UNSIGNED_LONG);
        // Addresses and kinds form pairs: item 114 + k holds an address and 168 + k its kind, so
        // item 170 gives the kind of address 116.
        for (int k = 0; k < 5; ++k) {
            AddItem(114 + k, UNSIGNED_LONG);
            AddItem(168 + k, UNSIGNED_INT);
        }
        // These selectors point beyond the five addresses 0 to 4 and so pick none: 7 directly, and
        // 31 because item 129 is divided by 4, giving 7.
        Item(128).defaultValue = 7;
        Item(129).defaultValue = 31;
        Item(130).defaultValue = 7;
        // While this is 1, item 120 keeps what a test writes. At 0 the rules put its default of 3
        // back.
        Item(153).defaultValue = 1;
        Item(120).defaultValue = 3;
        // Product, the value of item 103 from which the row applies, and mask. Product 2 has mask
        // 5 with item 103 at 9 and mask 6 with it at 10.
        db_.programMasks = {{2, 10, 6}, {2, 0, 5}, {16, 0, 7}};
        // The number in the text tells which message was shown and the %s takes the item's name,
        // so a test can look for "M83 ITEM120".
        for (int message = 81; message <= 99; ++message)
            vxndb::SetMessage(db_, message, "M" + std::to_string(message) + " %s");
        vxndb::SetMessage(db_, 149, "Not valid");
        vxndb::SetMessage(db_, 151, "Two kinds");
    }
    void Set(const std::map<int, uint32_t>& values) const
    {
        for (const auto& [item, value] : values)
            SetWord(item, value);
    }
};

TEST_F(ProductRulesTest, RulesByCase)
{
    // A result of 1 means the rules hold. The exit code is kept apart from it because a warning
    // sets a code while the result stays 1.
    struct Case {
        const char* rule;
        int product;
        std::map<int, uint32_t> values;
        int result;
        int exitCode;
    };
    // 2007663 lies just below the reserved range and 2007664 in it. In the low three bits 8, 16
    // and 25 give 0, 0 and 1, two values and a warning, while 8, 17 and 26 give 0, 1 and 2, which
    // is refused. Selector 129 at 12 picks address 12 / 4 = 3, item 117 with its kind in item 171.
    // In mode 6 the value 0x1A9 fails for its digit A, and 0x1000 for a bit above the low 12.
    const Case cases[] = {
        {"all defaults hold", 0, {}, 1, 0},
        {"kind-6 address in the reserved range", 0, {{170, 6}, {116, 2007671}}, 0, ILLEGAL_DATA_ITEM},
        {"reserved range for another kind", 0, {{170, 5}, {116, 2007671}}, 1, 0},
        {"just below the reserved range", 0, {{170, 6}, {116, 2007663}}, 1, 0},
        {"UPSW in the reserved range", 0, {{119, 2007664}}, 0, ILLEGAL_DATA_ITEM},
        {"kind-6 addresses 8/16/25: two low-bit values, a warning",
         0,
         {{168, 6}, {114, 8}, {169, 6}, {115, 16}, {170, 6}, {116, 25}},
         1,
         SUCCESSFUL_BUT_WARNINGS_ISSUED},
        {"kind-6 addresses 8/17/26: three low-bit values",
         0,
         {{168, 6}, {114, 8}, {169, 6}, {115, 17}, {170, 6}, {116, 26}},
         0,
         ILLEGAL_DATA_ITEM},
        {"batch number above 4", 0, {{120, 5}}, 0, ILLEGAL_DATA_ITEM},
        {"batch number above 4 allowed by item 154", 0, {{120, 5}, {154, 1}}, 1, 0},
        {"sub address mode 1 up to 15", 0, {{150, 1}, {121, 15}}, 1, 0},
        {"sub address mode 1 above 15", 0, {{150, 1}, {121, 16}}, 0, ILLEGAL_DATA_ITEM},
        {"sub address mode 2 from 32", 9, {{150, 2}, {121, 31}}, 0, ILLEGAL_DATA_ITEM},
        {"sub address mode 2 up to 127", 9, {{150, 2}, {121, 127}}, 1, 0},
        {"sub address mode 3 above 255", 0, {{150, 3}, {121, 256}}, 0, ILLEGAL_DATA_ITEM},
        {"sub address mode 4 up to 4095", 0, {{150, 4}, {121, 4095}}, 1, 0},
        {"sub address mode 5 above 15", 0, {{150, 5}, {121, 16}}, 0, ILLEGAL_DATA_ITEM},
        {"mode 6: digit A refused", 5, {{150, 6}, {121, 0x1A9}}, 0, ILLEGAL_DATA_ITEM},
        {"mode 6: digits 1, F, 9 pass", 5, {{150, 6}, {121, 0x1F9}}, 1, 0},
        {"mode 6: bits above the low 12", 5, {{150, 6}, {121, 0x1000}}, 0, ILLEGAL_DATA_ITEM},
        {"selector 128 picks an address not of kind 6", 0, {{128, 2}}, 0, ILLEGAL_DATA_ITEM},
        {"selector 128 picks an address of kind 6", 0, {{128, 2}, {170, 6}, {116, 1}}, 1, 0},
        {"selector 128 beyond the addresses", 0, {{128, 5}}, 1, 0},
        {"selector 129 picks address 129 / 4", 0, {{129, 12}, {171, 6}, {117, 1}}, 1, 0},
        {"selector 129 picks an address not of kind 6", 0, {{129, 12}}, 0, ILLEGAL_DATA_ITEM},
        {"selector 130 picks an address not of kind 6", 0, {{130, 0}}, 0, ILLEGAL_DATA_ITEM},
        {"item 147 for product 0", 0, {{147, 2}}, 0, ILLEGAL_DATA_ITEM},
        {"item 147 for product 18", 18, {{147, 1}}, 1, 0},
        {"mode 3 for product 16", 16, {{150, 3}}, 0, ILLEGAL_DATA_ITEM},
        {"mode 3 for product 18", 18, {{150, 3}}, 1, 0},
        {"mode 2 for product 8", 8, {{150, 2}, {121, 32}}, 0, ILLEGAL_DATA_ITEM},
        {"item 184 without item 156 for product 1", 1, {{184, 1}}, 0, ILLEGAL_DATA_ITEM},
        {"item 184 with item 156 for product 1", 1, {{184, 1}, {156, 1}}, 1, 0},
        {"mode 6 for product 2 mask 5", 2, {{150, 6}, {103, 9}}, 0, ILLEGAL_DATA_ITEM},
        {"mode 6 for product 2 mask 6", 2, {{150, 6}, {103, 10}}, 1, 0},
        {"mode 6 for product 16 mask 7", 16, {{150, 6}}, 1, 0},
        {"mode 6 for product 19 without a mask", 19, {{150, 6}}, 0, ILLEGAL_DATA_ITEM},
    };
    Load();
    OperatingMode = COMMAND_MODE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Brings back the defaults for the case's product, so that values set by the previous case
        // do not carry over.
        InitialiseDataSet(READ_WRITE_DATA_SET, c.product);
        Set(c.values);
        // Cleared so that the code read below belongs to this case.
        DOSReturnCode = 0;
        EXPECT_EQ(CheckProductRules(1), c.result);
        EXPECT_EQ(DOSReturnCode, c.exitCode);
    }
}

TEST_F(ProductRulesTest, MessagesNameTheItemsAtFault)
{
    Load();
    OperatingMode = INTERACTIVE_MODE;
    // Breaks several rules at once: item 121 holds the digits A and B in mode 6, selector 129
    // picks address 0, item 114, which is not of kind 6, and batch number 9 is above 4 without
    // item 154.
    Set({{150, 6}, {121, 0xAB9}, {129, 0}, {120, 9}});
    for (int i = 0; i < 5; ++i)
        bios::test::PushKey(kEscape);
    EXPECT_EQ(CheckProductRules(1), 0) << "every rule runs after a failure";
    EXPECT_TRUE(ScreenShows("M96 ITEM121"));
    EXPECT_TRUE(ScreenShows("M90 ITEM114"));
    EXPECT_TRUE(ScreenShows("M83 ITEM120"));
}

TEST_F(ProductRulesTest, BatchNumberTakesItsDefaultWhenItem153IsClear)
{
    Load();
    // 9 would be refused as above 4, but with item 153 at 0 it is replaced by the default of 3, so
    // the rules pass.
    Set({{153, 0}, {120, 9}});
    EXPECT_EQ(CheckProductRules(1), 1);
    EXPECT_EQ(Word(120), 3u);
}

TEST_F(ProductRulesTest, DecliningTheTwoKindsWarningStopsTheRules)
{
    Load();
    OperatingMode = INTERACTIVE_MODE;
    // Addresses 8 and 17 have the low bits 0 and 1, enough for the warning but not for a refusal.
    // Batch number 9 breaks a later rule, so its message shows whether the rules went on.
    Set({{168, 6}, {114, 8}, {169, 6}, {115, 17}, {120, 9}});
    bios::test::PushKey(kEscape);
    EXPECT_EQ(CheckProductRules(1), 0);
    EXPECT_FALSE(ScreenShows("M83")) << "no later rule ran";
    // Enter accepts the warning and the rules continue. The Escape after it is for the batch
    // number message, and the result is 0 again because that rule fails.
    bios::test::PushKey(kEnter);
    bios::test::PushKey(kEscape);
    EXPECT_EQ(CheckProductRules(1), 0);
    EXPECT_TRUE(ScreenShows("M83 ITEM120"));
}

TEST_F(ProductRulesTest, RulesWhoseItemsTheDatabaseLacksDoNotApply)
{
    // Item 154 permits batch numbers above 4, 168 is the kind of address 114, and 103 selects the
    // mask.
    const auto kept = std::remove_if(db_.items.begin(), db_.items.end(), [](const auto& item) {
        return item.number == 154 || item.number == 168 || item.number == 103;
    });
    db_.items.erase(kept, db_.items.end());
    Load(2);
    OperatingMode = COMMAND_MODE;
    // Two of these still break a rule: address 115 is of kind 6 in the reserved range, and mode 6
    // is refused because a missing item 103 counts as 0, which gives product 2 mask 5.
    Set({{120, 9}, {114, 2007664}, {169, 6}, {115, 2007665}, {150, 6}});
    EXPECT_EQ(CheckProductRules(1), 0);
    EXPECT_EQ(DOSReturnCode, ILLEGAL_DATA_ITEM) << "the address of kind 6 and mode 6 for mask 5 of build 0";
    // Takes away those two causes. Batch number 9 and address 114 at 2007664 remain, and they pass
    // because the items their rules need are gone.
    Set({{115, 1}, {150, 0}});
    DOSReturnCode = 0;
    EXPECT_EQ(CheckProductRules(1), 1) << "batch number 9 without item 154, address 114 without its kind";
    EXPECT_EQ(DOSReturnCode, 0);
}

TEST_F(ProductRulesTest, Item184RuleDoesNotNeedTheSubAddressMode)
{
    // Takes out item 150, the sub address mode, which many of the rules read. The rule on items
    // 184 and 156 has to run without it.
    db_.items.erase(
        std::find_if(db_.items.begin(), db_.items.end(), [](const auto& item) { return item.number == 150; }));
    Load(1);
    OperatingMode = COMMAND_MODE;
    Set({{184, 1}});
    EXPECT_EQ(CheckProductRules(1), 0) << "item 184 without item 156 for product 1";
    EXPECT_EQ(DOSReturnCode, ILLEGAL_DATA_ITEM);
}

TEST_F(ProductRulesTest, StringBatchNumberTakesTheBytesOfItsDefault)
{
    Item(120).type = CHAR_STRING;
    Item(120).bitLength = 64;
    // With the low byte first these four bytes are 31 32 33 34, the text "1234".
    Item(120).defaultValue = 0x34333231;
    Load();
    // Item 153 at 0 asks for the default, and item 154 at 1 lifts the limit on the batch number.
    // The result of the check is not looked at, as only the text matters here.
    Set({{153, 0}, {154, 1}});
    SetText(120, "X");
    CheckProductRules(1);
    EXPECT_EQ(Text(120), "1234");
}

TEST_F(ProductRulesTest, NoRulesWithoutAProductType)
{
    db_.items.erase(db_.items.begin()); // item 101
    Load();
    // Would break the batch number rule, so the results below show that no rule was reached.
    SetWord(120, 9);
    EXPECT_EQ(CheckProductRules(1), RESULT_ITEM_NOT_IN_DATABASE);
    EXPECT_EQ(ValidateDataSet(1), 0) << "counts as passed";
    EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE);
}

TEST_F(ProductRulesTest, ForbiddenOptionCodes)
{
    // A dash accepts any character, and any other character must match exactly. The first mask
    // forbids a '1' as digit 6, the second a 'Z' as digit 25.
    db_.pocMasks = {"-----1-------------------", "------------------------Z"};
    vxndb::SetMessage(db_, 98, "POC %s");
    Load();
    OperatingMode = INTERACTIVE_MODE;
    SetText(kPOCItem, "0000010000000000000000000");
    // The result is 0 for a match and 1 for none, the way a string comparison answers.
    EXPECT_EQ(POCMatchesMask(db_.pocMasks[0].c_str(), 1), 0);
    EXPECT_EQ(POCMatchesMask(db_.pocMasks[1].c_str(), 1), 1);
    bios::test::PushKey(kEscape);
    bios::test::PushKey(kEscape);
    EXPECT_EQ(ValidateDataSet(1), RESULT_VALIDATION_FAILED);
    // The message shows the mask rather than the code, with a dot after each five digits, so the 1
    // of digit 6 opens the second group.
    EXPECT_TRUE(ScreenShows("POC -----.1----.-----.-----.-----"));

    // Digit 6 is now '0' and digit 25 is not 'Z', so neither mask matches and the code is
    // accepted.
    SetText(kPOCItem, "0000000000000000000000000");
    EXPECT_EQ(ValidateDataSet(1), 0);
}

TEST_F(ProductRulesTest, ValidationByGroup)
{
    // 25 dashes match whatever POC the data set holds, so the mask check fails for each group that
    // reaches it.
    db_.pocMasks = {std::string(25, '-')};
    Load();
    OperatingMode = COMMAND_MODE;
    UserGroup = DEVELOPMENT;
    // Breaks the batch number rule on top of the mask. For MANUFACTURING the exit code is that of
    // the rules, and the mask's own code appears once item 120 is back at 1.
    Set({{120, 9}});
    EXPECT_EQ(ValidateDataSet(1), 0) << "nothing is checked";
    EXPECT_EQ(DOSReturnCode, 0);
    UserGroup = MANUFACTURING;
    EXPECT_EQ(ValidateDataSet(1), RESULT_VALIDATION_FAILED);
    EXPECT_EQ(DOSReturnCode, ILLEGAL_DATA_ITEM);
    Set({{120, 1}});
    DOSReturnCode = 0;
    EXPECT_EQ(ValidateDataSet(1), RESULT_VALIDATION_FAILED) << "every POC matches the mask";
    EXPECT_EQ(DOSReturnCode, SVC_OR_POC_VALIDATION_FAILURE);
}

TEST_F(ProductRulesTest, MissingTextsAreReportedAsSuch)
{
    Load();
    OperatingMode = COMMAND_MODE;
    // The name of item 50 cannot be found, so the exit code left behind is that of the failed
    // lookup and not the one passed in.
    ReportItemError(98, 50, SVC_OR_POC_VALIDATION_FAILURE, "x");
    EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE) << "item 50 has no name";
    DOSReturnCode = 0;
    // Here the item has a name but message 2000 has no text. The passed exit code gives way in the
    // same manner.
    ReportItemError(2000, 120, ILLEGAL_DATA_ITEM, nullptr);
    EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE);
}

} // namespace
