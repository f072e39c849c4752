// The edit screen: fields by user group, the keys a field takes, and values
// checked and stored when the operator leaves a field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/bios/Console.h"
#include "tests/ui/ScreenFixture.h"
#include "tools/vxndb/DatabaseBuilder.h"
#include "ui/StatusLine.h"

namespace {

// Page 1 of the sample database: 101, 102, 103, 108 (SVC), 109 (POC), 105, 106, 183.
constexpr int kSerialField = 1, kBuildIdField = 2, kSVCField = 3, kPOCField = 4, kClockField = 6;

class EditScreenTest : public ScreenTest {
protected:
    // Text of a code item in the read-write set, without the separators that the screen shows
    // between its digits.
    static std::string Code(int item)
    {
        // Zeroed, and long enough for the 25 characters of the POC and the terminating null.
        char text[32] = {};
        GetDataItemValue(item, READ_WRITE_DATA_SET, text);
        return text;
    }
};

TEST_F(EditScreenTest, PromptsAndContentsInTheirColoursOnBothScreens)
{
    // The colours must be the same on the edit and the view screen, and for the current field as
    // for any other: 0x47 for the prompt and 0x70 for the contents.
    for (int dataSet : {READ_WRITE_DATA_SET, READ_ONLY_DATA_SET}) {
        CurrentDataSet = dataSet;
        EXPECT_EQ(Command({KEY_F10}), CMD_EXIT);
        for (int row : {5, 6}) { // the current field and another
            EXPECT_EQ(Attribute(row, 3), 0x47) << dataSet << " " << row;
            EXPECT_EQ(Attribute(row, 27), 0x70) << dataSet << " " << row;
        }
    }
}

TEST_F(EditScreenTest, CursorMovesOnlyToFieldsTheGroupMayEdit)
{
    struct Case {
        int group, key, field;
    };
    // POS sees page 1 read-only: the cursor rests on the product type.
    const Case cases[] = {
        {DEVELOPMENT, KEY_DOWN, 1}, {DEVELOPMENT, KEY_TAB, 0}, {DEVELOPMENT, KEY_RIGHT, 0}, {POS, KEY_DOWN, 0}};
    for (const Case& c : cases) {
        UserGroup = c.group;
        EditAt(1, 0);
        EXPECT_EQ(Command({c.key, KEY_F10}), CMD_EXIT);
        EXPECT_EQ(CurrEditField, c.field) << c.group << " " << std::hex << c.key;
    }
}

TEST_F(EditScreenTest, StepAndPrintKeysWaitUntilTheTypingIsStored)
{
    for (int key : {KEY_F2, KEY_F3, KEY_CTRL_PRTSC}) {
        SetWord(kBuildIdItem, 0);
        EditAt(1, kBuildIdField);
        // With a digit typed but not yet stored, the step and print keys must do nothing. F2 would
        // otherwise make 6 of the 5, and Ctrl+PrtSc would end the loop with a command before Down
        // stores the value.
        Type("5");
        EXPECT_EQ(Command({key, KEY_DOWN, KEY_F10}), CMD_EXIT) << std::hex << key;
        EXPECT_EQ(Word(kBuildIdItem), 5u) << std::hex << key;
    }
}

TEST_F(EditScreenTest, LeavingTheProgramStoresNothingTyped)
{
    EditAt(1, kSerialField);
    Type("77");
    EXPECT_EQ(Command({KEY_F10}), CMD_EXIT);
    EXPECT_EQ(Word(kSerialNumberItem), 0u);
    EditAt(1, kSerialField);
    Type("77");
    EXPECT_EQ(Command({KEY_UP, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(Word(kSerialNumberItem), 77u);
    EditAt(1, kSerialField);
    Type("-5"); // a number the field cannot hold: no range error on the way out
    EXPECT_EQ(Command({KEY_F10}), CMD_EXIT);
    EXPECT_EQ(Word(kSerialNumberItem), 77u);
    EXPECT_STREQ(AlertText, "");
}

TEST_F(EditScreenTest, NumberAboveItsMaximumKeepsTheOldValue)
{
    SetWord(kBuildIdItem, 12);
    EditAt(1, kBuildIdField);
    Type("300");
    // Esc closes the range error; the cursor stays in the field.
    EXPECT_EQ(Command({KEY_DOWN, KEY_ESCAPE, KEY_F10}), CMD_EXIT);
    EXPECT_STREQ(AlertText, "Build id must be between 0 and 255");
    EXPECT_EQ(Word(kBuildIdItem), 12u);
    EXPECT_EQ(CurrEditField, kBuildIdField);
    // The screen must show the old value again too, not the refused 300.
    EXPECT_NE(Row(7).find("Build id                          12"), std::string::npos) << Row(7);
}

// A value the item's limits refuse is remembered for the end of the session:
// the station then ends with exit code 60; a value within them leaves it.
TEST_F(EditScreenTest, AValueOutsideItsLimitsEndsTheSessionWithExitCode60)
{
    for (const char* typed : {"255", "256"}) {
        SCOPED_TRACE(typed);
        DOSReturnCode = SUCCESSFUL_COMPLETION;
        SetWord(kBuildIdItem, 12);
        EditAt(1, kBuildIdField);
        Type(typed);
        const bool refused = std::string(typed) == "256";
        if (refused)
            EXPECT_EQ(Command({KEY_DOWN, KEY_ESCAPE, KEY_F10}), CMD_EXIT); // Esc closes the range error
        else
            EXPECT_EQ(Command({KEY_DOWN, KEY_F10}), CMD_EXIT);
        EXPECT_EQ(DOSReturnCode, refused ? RANGE_CHECK_FAILURE : SUCCESSFUL_COMPLETION);
    }
}

TEST_F(EditScreenTest, EveryRefusedNumberGetsTheRangeErrorAndTheOldValue)
{
    struct Case {
        int page, field, item;
        const char* typed;
        const char* message;
    };
    // Numbers the field's type cannot hold, and one it can but the item's limits refuse.
    const Case cases[] = {
        {1, kSerialField, kSerialNumberItem, "-5", "Serial number must be between 0 and 16777215"},
        {1, kBuildIdField, kBuildIdItem, "70000", "Build id must be between 0 and 255"},
        {1, kBuildIdField, kBuildIdItem, "256", "Build id must be between 0 and 255"},
        {1, kClockField, 106, "40000", "Clock correction must be between -127 and 127"},
        {1, kClockField, 106, "-", "Clock correction must be between -127 and 127"},
        {2, 7, 121, "-5", "Address code must be between 0 and FFF (hexadecimal)"},
    };
    for (const Case& c : cases) {
        SetWord(c.item, 12);
        AlertText[0] = '\0';
        EditAt(c.page, c.field);
        Type(c.typed);
        // Esc closes the range error; the cursor stays in the field.
        EXPECT_EQ(Command({KEY_DOWN, KEY_ESCAPE, KEY_F10}), CMD_EXIT) << c.typed;
        EXPECT_STREQ(AlertText, c.message) << c.typed;
        EXPECT_EQ(Word(c.item), 12u) << c.typed;
        EXPECT_EQ(CurrEditField, c.field) << c.typed;
        EXPECT_NE(Row(5 + c.field).find(c.item == 121 ? " C" : " 12"), std::string::npos) << Row(5 + c.field);
    }
}

TEST_F(EditScreenTest, EscLeavesTheCursorWhereItWasPressed)
{
    struct Case {
        std::vector<int> keys;
        int field;
    };
    const Case cases[] = {
        {{KEY_DOWN, KEY_DOWN, KEY_ESCAPE}, 2},
        {{KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_ESCAPE}, 3},
        {{KEY_DOWN, KEY_DOWN, KEY_UP, KEY_ESCAPE}, 1},
    };
    for (const Case& c : cases) {
        EditAt(1, 0);
        for (int key : c.keys)
            bios::test::PushKey(key);
        EXPECT_EQ(Command({KEY_F10}), CMD_EXIT);
        EXPECT_EQ(CurrEditField, c.field) << c.field;
    }
    // The typing dropped by Esc stays dropped.
    SetWord(kSerialNumberItem, 12);
    EditAt(1, 0);
    EXPECT_EQ(Command({KEY_DOWN, '7', '7', KEY_ESCAPE, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrEditField, kSerialField);
    EXPECT_EQ(Word(kSerialNumberItem), 12u);
}

// Esc drops the typing, so the step keys, which wait while a field holds typed
// characters, work again at once: F2 after Esc steps the stored value.
TEST_F(EditScreenTest, EscEndsTheWaitOfTheStepKeys)
{
    for (int key : {KEY_F2, KEY_F3}) {
        SCOPED_TRACE(key);
        SetWord(kBuildIdItem, 12);
        EditAt(1, kBuildIdField);
        EXPECT_EQ(Command({'5', KEY_ESCAPE, key, KEY_F10}), CMD_EXIT);
        EXPECT_EQ(Word(kBuildIdItem), key == KEY_F2 ? 13u : 11u);
    }
}

// Up on the topmost field goes nowhere: the cursor stays, and a product type
// typed there stays typed (only leaving the field would store it).
TEST_F(EditScreenTest, UpStopsAtTheTopField)
{
    EditAt(1, kBuildIdField);
    EXPECT_EQ(Command({KEY_UP, KEY_UP, KEY_UP, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrEditField, 0);
    EditAt(1, 0);
    EXPECT_EQ(Command({'5', KEY_UP, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrEditField, 0);
    EXPECT_EQ(Word(kProductTypeItem), 0u);
    EXPECT_EQ(CurrentProductType, 0);
}

// A list field (test mode, Off and On) steps with Space alone, from the last
// entry back to the first; no other character goes into it, so Ctrl-PrtSc,
// which waits while a field holds typing, prints at once.
TEST_F(EditScreenTest, ListFieldStepsOnlyWithSpace)
{
    constexpr int kTestModeField = 5;
    struct Case {
        std::vector<int> typed;
        uint32_t stored;
    };
    const Case cases[] = {{{' '}, 1}, {{' ', ' '}, 0}, {{'1'}, 0}, {{'x', ' '}, 1}, {{'+', '-', '0'}, 0}};
    for (const Case& c : cases) {
        SetWord(kTestModeItem, 0);
        EditAt(1, kTestModeField);
        for (int key : c.typed)
            bios::test::PushKey(key);
        EXPECT_EQ(Command({KEY_UP, KEY_F10}), CMD_EXIT);
        EXPECT_EQ(Word(kTestModeItem), c.stored) << c.typed.size();
    }
    EditAt(1, kTestModeField);
    EXPECT_EQ(Command({'x', KEY_CTRL_PRTSC}), CMD_PRINT_SCREEN);
}

TEST_F(EditScreenTest, StatusTextGoesAtTheNextKey)
{
    ASSERT_EQ(Command({KEY_F10}), CMD_EXIT);
    ASSERT_EQ(DisplayStatus("Pager programmed"), 0);
    EXPECT_EQ(Command({KEY_F10}), CMD_EXIT);
    EXPECT_FALSE(ShowsNow("Pager programmed"));
    EXPECT_EQ(StatusCleared, 1);
}

TEST_F(EditScreenTest, ListValueInNoEntryShowsAndStoresTheFirst)
{
    // The value 1 lies between the entries 0 and 3 and so matches none of them.
    SetWord(150, 1); // entries 0, 3, 4, 5, 6
    EditAt(2, 8);
    EXPECT_EQ(Command({KEY_UP, KEY_F10}), CMD_EXIT);
    EXPECT_TRUE(ScreenShows("Standard"));
    // Nothing was typed: leaving the field is enough to store the entry shown, here 0.
    EXPECT_EQ(Word(150), 0u);
}

TEST_F(EditScreenTest, CodeTypedAcrossItsSeparatorsIsStoredWithoutThem)
{
    EditAt(1, kSVCField);
    // The separator after the second digit is passed over in typing, so the 3 becomes the third
    // digit of the code.
    Type("213");
    EXPECT_EQ(Command({KEY_DOWN, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(Code(kSVCItem), "213" + std::string(14, '0'));
    // An item behind a digit changes with it: 2 as digit 1 sets item 201 to 2, and 1 as digit 2
    // sets item 203 to 1.
    EXPECT_EQ(Word(201), 2u); // digit 1
    EXPECT_EQ(Word(203), 1u); // digit 2
    EXPECT_NE(Row(8).find("21:30000:000000:00:00"), std::string::npos) << Row(8);
}

TEST_F(EditScreenTest, ProtectedServiceCodeDigitKeepsTheOldCode)
{
    Record(200).Protections = ProtectionFromByte(0x7F); // SVC digit 1 read-only for DEVELOPMENT
    // Taken before the typing, so that the comparison below covers the whole code and not just the
    // digit.
    const std::string old = Code(kSVCItem);
    EditAt(1, kSVCField);
    Type("1");
    EXPECT_EQ(Command({KEY_DOWN, KEY_ESCAPE, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(Code(kSVCItem), old);
    EXPECT_STREQ(AlertText, "SVC digit 1 cannot be changed");
    EXPECT_EQ(CurrEditField, kSVCField);
}

TEST_F(EditScreenTest, CodeDigitWhoseItemsCannotFollowKeepsItsOldCharacter)
{
    // SERVICING may change SVC digit 1 but not its item 201; Up leaves the
    // field for the product type.
    UserGroup = SERVICING;
    struct Case {
        int page, field;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {{5, 1, " ", "SVC does not fit Alert tone"},
                          {1, kSVCField, "1", "SVC digit 1 cannot be changed"}};
    for (const Case& c : cases) {
        EditAt(c.page, c.field);
        Type(c.typed);
        EXPECT_EQ(Command({KEY_UP, KEY_ESCAPE, KEY_F10}), CMD_EXIT);
        EXPECT_STREQ(AlertText, c.message);
        EXPECT_EQ(Code(kSVCItem), std::string(17, '0'));
        EXPECT_EQ(Word(201), 0u);
    }
}

TEST_F(EditScreenTest, CodeDigitOutOfRangeAloneKeepsItsOldCharacter)
{
    // A digit with no item for the product must stay "0": POC digit 3 has no
    // items behind it, SVC digit 2 is made to stand for an item of product 5
    // alone. Digit 1 takes "1", and so does the item behind it.
    struct Case {
        int field, item, digits, itemBehind, itemOfProduct5;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {{kPOCField, kPOCItem, 25, 211, 0, "105", "POC digit 3 is out of range"},
                          {kSVCField, kSVCItem, 17, 201, 203, "11", "SVC digit 2 is out of range"}};
    for (const Case& c : cases) {
        if (c.itemOfProduct5)
            Record(c.itemOfProduct5).ProductTypeBitmap = 1u << 5;
        EditAt(1, c.field);
        Type(c.typed);
        EXPECT_EQ(Command({KEY_DOWN, KEY_ESCAPE, KEY_F10}), CMD_EXIT);
        EXPECT_STREQ(AlertText, c.message);
        EXPECT_EQ(Code(c.item), "10" + std::string(c.digits - 2, '0'));
        EXPECT_EQ(Word(c.itemBehind), 1u);
    }
}

TEST_F(EditScreenTest, TypedClockCorrectionIsTheOperatorsOwn)
{
    struct Case {
        const char* typed;
        int cloned;
    };
    // Typing 0 leaves the flag set, whereas 5 clears it. The flag is set again before each case,
    // so neither depends on the other.
    const Case cases[] = {{"0", 1}, {"5", 0}};
    for (const Case& c : cases) {
        CCFDataCloned = 1;
        EditAt(1, kClockField);
        Type(c.typed);
        EXPECT_EQ(Command({KEY_DOWN, KEY_F10}), CMD_EXIT);
        EXPECT_EQ(CCFDataCloned, c.cloned) << c.typed;
    }
    EXPECT_EQ(Word(106), 5u);
}

TEST_F(EditScreenTest, CodeDigitOutOfItsListIsRepairedWhenThePageIsBuilt)
{
    // Both the digit and its item get values that do not belong together, 9 and 3. They are set
    // directly, past the checks of the edit screen, so that the repair has to happen when the page
    // is built.
    SetWord(201, 3);
    ASSERT_EQ(SetDataItemValue(kSVCItem, READ_WRITE_DATA_SET, "90000000000000000", 1), 0);
    EditAt(5, 0);
    // Esc closes warning 76.
    EXPECT_EQ(Command({KEY_ESCAPE, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(Code(kSVCItem), std::string(17, '0'));
    EXPECT_EQ(Word(201), 0u);
    // A repair counts as a warning, not as an error, in the program's return code.
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
}

TEST_F(EditScreenTest, CodeDigitAndItsItemFollowEachOtherOnThePage)
{
    // Page 5: 101, 200 (SVC digit 1, "Tone 0" to "Tone 3"), 201 (its item, "Beep" to "Silent"), ...
    struct Case {
        int field;
        const char* itemShown;
        const char* digitShown;
    };
    // The second case goes on from the first. A space on field 2 takes item 201 from "Beep" to
    // "Chirp", and the digit follows to "Tone 1". A space on field 1 then takes the digit to "Tone
    // 2", and the item follows to "Melody".
    const Case cases[] = {{2, "Chirp", "Tone 1"}, {1, "Melody", "Tone 2"}};
    for (const Case& c : cases) {
        EditAt(5, c.field);
        Type(" ");
        EXPECT_EQ(Command({KEY_DOWN, KEY_F10}), CMD_EXIT);
        EXPECT_TRUE(ScreenShows(c.itemShown)) << c.field;
        EXPECT_TRUE(ScreenShows(c.digitShown)) << c.field;
    }
    // After both steps the digit and the item stand at the same place in their lists, 2.
    EXPECT_EQ(Code(kSVCItem)[0], '2');
    EXPECT_EQ(Word(201), 2u);
}

TEST_F(EditScreenTest, ProductTypeStepsAndTakesOnlyTheProductsDefined)
{
    // The sample database defines products 0, 5, 18, 20 and 31; a step never
    // goes to 31. Product type is editable for DEVELOPMENT only.
    struct Case {
        int group, start;
        std::vector<int> keys;
        int product;
        const char* message;
    };
    const Case cases[] = {
        {DEVELOPMENT, 0, {KEY_F2}, 5, ""},
        {DEVELOPMENT, 18, {KEY_F2, KEY_F2}, 0, ""},
        {DEVELOPMENT, 5, {KEY_F3}, 0, ""},
        {DEVELOPMENT, 0, {KEY_F3}, 20, ""},
        {DEVELOPMENT, 0, {'1', '8', KEY_DOWN}, 18, ""},
        {DEVELOPMENT, 0, {'3', '1', KEY_ENTER}, 31, ""},
        {DEVELOPMENT, 31, {KEY_F3}, 20, ""},
        {DEVELOPMENT, 0, {'5', KEY_F2, KEY_DOWN}, 5, ""}, // the step waits until the typing is stored
        {DEVELOPMENT, 0, {'1', '9', KEY_DOWN, KEY_ESCAPE}, 0, "Product type 19 is not in the database"},
        {DEVELOPMENT, 5, {'9', '9', KEY_F6, KEY_ESCAPE}, 5, "Product type 99 is not in the database"},
        {DEVELOPMENT, 7, {KEY_F2, KEY_ESCAPE}, 7, "Product type 7 is not in the database"}, // read from a pager
        {DEVELOPMENT, 7, {'5', KEY_DOWN}, 5, ""},
        {SERVICING, 0, {KEY_F2, '5', KEY_F3}, 0, ""},
    };
    for (const Case& c : cases) {
        UserGroup = c.group;
        SetWord(kProductTypeItem, uint32_t(c.start));
        CurrentProductType = c.start;
        SetWord(kSerialNumberItem, 4711);
        AlertText[0] = '\0';
        EditAt(1, 0);
        for (int key : c.keys)
            bios::test::PushKey(key);
        EXPECT_EQ(Command({KEY_F10}), CMD_EXIT) << c.start << " " << c.product;
        EXPECT_EQ(Word(kProductTypeItem), uint32_t(c.product)) << c.start << " " << c.product;
        EXPECT_EQ(CurrentProductType, c.product) << c.start << " " << c.product;
        EXPECT_STREQ(AlertText, c.message) << c.start << " " << c.product;
        EXPECT_EQ(Word(kSerialNumberItem), 4711u) << "the edits stay";
    }
}

// The owner name (page 4) takes the characters blank to ~; any other character
// typed, one of code page 437 beyond 7Eh or one it lacks, beeps and says so on
// the status line, and is not stored.
TEST_F(EditScreenTest, TextFieldSaysWhichCharactersItCannotStore)
{
    SetWord(kProductTypeItem, 18);
    CurrentProductType = 18;
    const int ownerField = 7; // after 101, 194, 195 and 189 to 192 for product 18
    auto statusShown = [] {
        for (int row = 0; row < 3; ++row)
            if (std::string(bios::test::ScreenRowAtLastKey(row)).find("Takes only the characters blank to ~") !=
                std::string::npos)
                return true;
        return false;
    };
    const std::pair<int, bool> cases[] = {{'A', false}, {'~', false}, {KEY_NOT_IN_CODE_PAGE, true}, {0x82, true}};
    for (const auto& [key, refused] : cases) {
        SCOPED_TRACE(key);
        ASSERT_EQ(SetDataItemValue(212, READ_WRITE_DATA_SET, "", 1), 0);
        EditAt(4, ownerField);
        EXPECT_EQ(Command({key, KEY_F10}), CMD_EXIT);
        EXPECT_EQ(statusShown(), refused) << "the status line when the next key is pressed";
        EditAt(4, ownerField);
        EXPECT_EQ(Command({key, KEY_UP, KEY_F10}), CMD_EXIT);
        EXPECT_EQ(Code(212), refused ? "" : std::string(1, char(key)));
    }
}

TEST_F(EditScreenTest, PageOfANewProductShowsItsItemsAlone)
{
    // Page 3 shows Backlight and Key click for products 0 and 5 only.
    const std::vector<int> steps[] = {{KEY_F2}, {'1', '8', KEY_DOWN}};
    for (const std::vector<int>& keys : steps) {
        SetWord(kProductTypeItem, 5);
        CurrentProductType = 5;
        EditAt(3, 0);
        EXPECT_EQ(Command({KEY_F10}), CMD_EXIT);
        ASSERT_TRUE(ShowsNow("Backlight"));
        for (int key : keys)
            bios::test::PushKey(key);
        EXPECT_EQ(Command({KEY_F10}), CMD_EXIT);
        EXPECT_EQ(CurrentProductType, 18);
        EXPECT_FALSE(ShowsNow("Backlight"));
        EXPECT_FALSE(ShowsNow("Key click"));
        EXPECT_TRUE(ShowsNow("Alert level 4"));
    }
}

// Pages of a database built for the test: the product type item is not
// shown on all of them.
class EditPageLayoutTest : public ScreenTest {
protected:
    // The first two are message numbers for the picture and the prompt that the added fields
    // share; the third is the width of the prompt on the screen.
    static constexpr int kPicture = 160, kPrompt = 161, kPromptLength = 22;
    void SetUp() override
    {
        ScreenTest::SetUp();
        vxndb::SetMessage(db_, kPicture, "#####");
        vxndb::SetMessage(db_, kPrompt, "Value");
        // The mask has one bit for each product type. With bit 0 alone, the item disappears from a
        // page as soon as another product is chosen.
        AddItem(120, UNSIGNED_INT, 8, 0, 8, 255).productTypes = 1u << 0; // product 0 only
    }
    // A page of the items, one a row.
    void AddPage(std::initializer_list<int> items)
    {
        // Adds to db_ alone, so the pages have to be complete before a test calls Load.
        vxndb::Page page;
        // Page positions count from inside the frame: a field at row 4 and column 2 appears at row
        // 5 and column 3 of the screen.
        uint8_t row = 4;
        for (int item : items)
            page.fields.push_back(Field(item, row++, 2));
        db_.pages.push_back(page);
    }
    static vxndb::PageField Field(int item, int row, int column)
    {
        // The 5 is the length of the contents and matches the five places of the picture.
        return {uint8_t(item), uint8_t(row), uint8_t(column), kPromptLength, 5, kPicture, kPrompt};
    }
};

TEST_F(EditPageLayoutTest, InterfaceItemPromptFollowsTheProductTypeOfTheSetShown)
{
    AddItem(24, UNSIGNED_INT, 9, 0, 8, 255);
    AddPage({kProductTypeItem, 24});
    Load(5);
    // The read-only set keeps product 2 throughout while the edited product changes, so a prompt
    // taken from the wrong set would show.
    SetWord(kProductTypeItem, 2, READ_ONLY_DATA_SET);
    struct Case {
        int dataSet;
        uint32_t editedProduct;
        const char* prompt;
    };
    // With product 5 in the set shown, item 24 has the prompt of the database; with 2 or 3 it has
    // the built-in one. Both are filled up to the 22 places of the prompt.
    const Case cases[] = {{READ_WRITE_DATA_SET, 5, "Value                 "},
                          {READ_ONLY_DATA_SET, 5, "Alternate Interface:  "},
                          {READ_WRITE_DATA_SET, 3, "Alternate Interface:  "}};
    for (const Case& c : cases) {
        SetWord(kProductTypeItem, c.editedProduct);
        CurrentDataSet = c.dataSet;
        // Setting both page numbers lets one line serve the edit and the view screen.
        CurrEditPage = CurrViewPage = 2;
        EXPECT_EQ(Command({KEY_F10}), CMD_EXIT);
        EXPECT_EQ(Row(6).substr(3, kPromptLength), c.prompt) << c.dataSet << " " << c.editedProduct;
    }
}

TEST_F(EditPageLayoutTest, SidewaysKeysMoveAlongTheRowOnly)
{
    vxndb::Page page; // 105 and 120 on one row, 103 below
    page.fields = {Field(105, 4, 2), Field(120, 4, 30), Field(kBuildIdItem, 5, 2)};
    db_.pages.push_back(page);
    Load(0);
    struct Case {
        int from, key, to;
    };
    const Case cases[] = {
        {0, KEY_TAB, 1},   {0, KEY_RIGHT, 1}, {0, KEY_CTRL_RIGHT, 1}, {1, KEY_TAB, 1},
        {1, KEY_RIGHT, 1}, {1, KEY_LEFT, 0},  {1, KEY_SHIFT_TAB, 0},  {0, KEY_LEFT, 0},
        {0, KEY_DOWN, 2},  {2, KEY_TAB, 2},   {2, KEY_DOWN, 2},       {0, KEY_UP, 0},
    };
    for (const Case& c : cases) {
        EditAt(2, c.from);
        EXPECT_EQ(Command({c.key, KEY_F10}), CMD_EXIT);
        EXPECT_EQ(CurrEditField, c.to) << c.from << " " << std::hex << c.key;
    }
}

TEST_F(EditPageLayoutTest, PageWithoutTheProductTypeShowsItsItems)
{
    for (uint8_t protections : {0xFF, 0x7F}) { // editable, then read-only for DEVELOPMENT
        Item(105).protections = protections;
        // Keeps page 1 and drops the page added in the round before, so the new one is page 2 each
        // time.
        db_.pages.resize(1);
        AddPage({105});
        Load(0);
        EditAt(2, 0);
        // Without a product type to rest on, the cursor still needs a valid place, even when the
        // one item is read-only and the typed digit cannot be taken.
        EXPECT_EQ(Command({'1', KEY_DOWN, KEY_F10}), CMD_EXIT) << protections;
        EXPECT_TRUE(ScreenShows("Value"));
    }
}

TEST_F(EditPageLayoutTest, CursorStaysOnTheProductTypeWhenTheProductChangesThePage)
{
    AddPage({120, kProductTypeItem, 105});
    Load(0);
    // Field 1 is the product type as long as item 120 stands before it.
    EditAt(2, 1);
    EXPECT_EQ(Command({KEY_F8, KEY_F10}), CMD_EXIT); // product 2 has no item 120
    EXPECT_EQ(CurrentProductType, 2);
    // Fields are numbered among those shown. Without item 120 the product type moves from 1 to 0,
    // and the cursor has to move with it, or it would rest on item 105.
    EXPECT_EQ(CurrEditField, 0);
    EXPECT_EQ(FieldInfo[0].ItemNumber, kProductTypeItem);
}

TEST_F(EditPageLayoutTest, PageEmptiedByTheProductStepGivesWayToTheFirstPage)
{
    AddPage({kProductTypeItem, 105});
    // Page 3 lives on item 120 alone: once product 2 is chosen, only the product type is left on
    // it.
    AddPage({kProductTypeItem, 120});
    Load(0);
    EditAt(3, 0);
    EXPECT_EQ(Command({KEY_F8, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrentProductType, 2);
    EXPECT_EQ(CurrEditPage, 2); // page 1 shows the product type alone
}

} // namespace
