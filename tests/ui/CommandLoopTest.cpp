// The command loop: the keys that end the edit and the view screen, as
// commands or as actions taken in place.
#include <gtest/gtest.h>

#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "tests/ui/ScreenFixture.h"

namespace {

class CommandLoopTest : public ScreenTest {};

TEST_F(CommandLoopTest, KeysGiveTheirCommands)
{
    struct Case {
        int dataSet, key, command;
    };
    // F5 and Shift-F5 give a different command on each data set, so the pair of data set and key
    // decides. Keys such as F4 and F6 are listed for the read/write set alone.
    const Case cases[] = {
        {READ_WRITE_DATA_SET, KEY_F4, CMD_READ},
        {READ_WRITE_DATA_SET, KEY_F5, CMD_PRINT_READ_WRITE},
        {READ_WRITE_DATA_SET, KEY_F6, CMD_PROGRAM},
        {READ_WRITE_DATA_SET, KEY_F9, CMD_SHOW_LOG},
        {READ_WRITE_DATA_SET, KEY_F10, CMD_EXIT},
        {READ_WRITE_DATA_SET, KEY_SHIFT_F2, CMD_CHOOSE_PORT},
        {READ_WRITE_DATA_SET, KEY_SHIFT_F3, CMD_RESET},
        {READ_WRITE_DATA_SET, KEY_SHIFT_F5, CMD_WRITE_READ_WRITE_FILE},
        {READ_WRITE_DATA_SET, KEY_SHIFT_F6, CMD_PROGRAM_PROMPTS},
        {READ_WRITE_DATA_SET, KEY_SHIFT_F7, CMD_READ_FILE},
        {READ_WRITE_DATA_SET, KEY_SHIFT_F9, CMD_SHOW_ARCHIVE},
        {READ_WRITE_DATA_SET, KEY_CTRL_PRTSC, CMD_PRINT_SCREEN},
        {READ_ONLY_DATA_SET, KEY_F5, CMD_PRINT_READ_ONLY},
        {READ_ONLY_DATA_SET, KEY_F9, CMD_SHOW_LOG},
        {READ_ONLY_DATA_SET, KEY_F10, CMD_EXIT},
        {READ_ONLY_DATA_SET, KEY_SHIFT_F2, CMD_CHOOSE_PORT},
        {READ_ONLY_DATA_SET, KEY_SHIFT_F5, CMD_WRITE_READ_ONLY_FILE},
        {READ_ONLY_DATA_SET, KEY_SHIFT_F7, CMD_READ_FILE},
        {READ_ONLY_DATA_SET, KEY_SHIFT_F9, CMD_SHOW_ARCHIVE},
        {READ_ONLY_DATA_SET, KEY_CTRL_PRTSC, CMD_PRINT_SCREEN},
    };
    for (const Case& c : cases) {
        CurrentDataSet = c.dataSet;
        EXPECT_EQ(Command({c.key}), c.command) << std::hex << c.key << " on data set " << c.dataSet;
    }
}

TEST_F(CommandLoopTest, ReadOpensTheViewOnThePageEdited)
{
    EditAt(3, 0);
    // The view starts on another page, so the 3 expected below can come only from F4.
    CurrViewPage = 1;
    EXPECT_EQ(Command({KEY_F4}), CMD_READ);
    EXPECT_EQ(CurrViewPage, 3);
}

TEST_F(CommandLoopTest, PagesStopAtTheFirstAndTheLast)
{
    EditAt(1, 2);
    // Page keys act in place and give no command, so F10 follows to end the loop. The tests below
    // use it in the same way.
    EXPECT_EQ(Command({KEY_PAGE_UP, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrEditPage, 1);
    EXPECT_EQ(CurrEditField, 2);
    EditAt(8, 2);
    EXPECT_EQ(Command({KEY_PAGE_DOWN, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrEditPage, 8);
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_COMPLETION); // no page beyond the last was asked for
    // Goes on from page 8, where the refused step left it. A page change that succeeds puts the
    // cursor on field 0, whereas a refused one keeps field 2.
    EXPECT_EQ(Command({KEY_PAGE_UP, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrEditPage, 7);
    EXPECT_EQ(CurrEditField, 0);
}

TEST_F(CommandLoopTest, PagesTheGroupMayNotSeeArePassedOver)
{
    UserGroup = POS; // page 4 is hidden from it
    EditAt(3, 0);
    EXPECT_EQ(Command({KEY_PAGE_DOWN, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrEditPage, 5);
    // The view screen keeps its own page in `CurrViewPage`; going back from 5 has to skip page 4
    // as well.
    CurrentDataSet = READ_ONLY_DATA_SET;
    CurrViewPage = 5;
    EXPECT_EQ(Command({KEY_PAGE_UP, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrViewPage, 3);
}

TEST_F(CommandLoopTest, StepsKeepTheValueWithinItsLimits)
{
    struct Case {
        uint32_t start;
        int key;
        uint32_t result;
    };
    // Item 103 takes 0 to 255; Esc closes the range error.
    const Case cases[] = {{0, KEY_F2, 1}, {7, KEY_F3, 6}, {0, KEY_F3, 0}, {255, KEY_F2, 255}};
    for (const Case& c : cases) {
        SetWord(kBuildIdItem, c.start);
        EditAt(1, 2);
        // Esc is sent in every case. Where the step succeeds there is no error to close, and Esc
        // must then leave the edit screen running until F10.
        EXPECT_EQ(Command({c.key, KEY_ESCAPE, KEY_F10}), CMD_EXIT);
        EXPECT_EQ(Word(kBuildIdItem), c.result) << c.start << " " << std::hex << c.key;
    }
}

TEST_F(CommandLoopTest, SteppedClockCorrectionIsTheOperatorsOwn)
{
    // The flag starts set, so the 0 below shows that stepping item 106 by hand clears it.
    CCFDataCloned = 1;
    EditAt(1, 6);
    EXPECT_EQ(Command({KEY_F2, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(Word(106), 1u);
    EXPECT_EQ(CCFDataCloned, 0);
}

TEST_F(CommandLoopTest, ProductStepOnTheProductTypeField)
{
    CCFDataCloned = 0;
    // Fields count from 0 and pages from 1: field 1 is the serial number and field 0 the product
    // type. F8 on the wrong field must change nothing.
    EditAt(1, 1);
    EXPECT_EQ(Command({KEY_F8, KEY_F10}), CMD_EXIT); // not on the serial number
    EXPECT_EQ(CurrentProductType, 0);
    EditAt(1, 0);
    EXPECT_EQ(Command({KEY_F8, KEY_F10}), CMD_EXIT);
    // The step leads from 0 to 5 and not to 1: F8 moves between product types, not between
    // numbers.
    EXPECT_EQ(CurrentProductType, 5);
    EXPECT_EQ(Word(kProductTypeItem), 5u);
    EXPECT_EQ(Word(121), 0x0B4u); // the product's defaults
    // Taking over a product's defaults sets the flag, the opposite of the operator's own step in
    // the test above.
    EXPECT_EQ(CCFDataCloned, 1);
}

TEST_F(CommandLoopTest, CopyOpensTheEditScreenOnTheFirstPage)
{
    CurrentDataSet = READ_ONLY_DATA_SET;
    // Page and field start away from the first, so that the reset by F7 can be seen. The value
    // 1234 is put in the read-only set alone and must arrive in the other.
    CurrEditPage = 3;
    CurrEditField = 4;
    SetWord(114, 1234, READ_ONLY_DATA_SET);
    EXPECT_EQ(Command({KEY_F7, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrentDataSet, READ_WRITE_DATA_SET);
    EXPECT_EQ(CurrEditPage, FirstEditPage);
    EXPECT_EQ(CurrEditField, 0);
    EXPECT_EQ(Word(114), 1234u);
}

TEST_F(CommandLoopTest, DefaultsShownOnTheViewAndEscBackToEdit)
{
    EditAt(2, 3);
    // A value other than the default, so that the 8 below proves that Shift-F4 has filled the set.
    SetWord(114, 99, READ_ONLY_DATA_SET);
    EXPECT_EQ(Command({KEY_SHIFT_F4, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrentDataSet, READ_ONLY_DATA_SET);
    EXPECT_EQ(CurrViewPage, 2);
    EXPECT_EQ(Word(114, READ_ONLY_DATA_SET), 8u);
    // Esc on the view screen leads back to the edit screen, which is still on its page 2.
    EXPECT_EQ(Command({KEY_ESCAPE, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrentDataSet, READ_WRITE_DATA_SET);
    EXPECT_EQ(CurrEditPage, 2);
}

TEST_F(CommandLoopTest, RefusedInCommandMode)
{
    OperatingMode = COMMAND_MODE;
    // Called directly and with no key queued by the test, so the refusal must come before any key
    // is waited for.
    EXPECT_EQ(GetCommand(), RESULT_NOT_IN_COMMAND_MODE);
}

} // namespace
