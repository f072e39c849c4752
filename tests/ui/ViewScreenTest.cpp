// The view screen: the read-only data set shown, list values as their texts,
// and only the keys of the view acted on.
#include <gtest/gtest.h>

#include "dataset/DataItemValues.h"
#include "platform/bios/Display.h"
#include "tests/support/StationFixture.h"
#include "tests/ui/ScreenFixture.h"

namespace {

class ViewScreenTest : public ScreenTest {
protected:
    static void ViewAt(int page)
    {
        CurrentDataSet = READ_ONLY_DATA_SET;
        CurrViewPage = page;
    }
    static bios::Cursor CursorShape()
    {
        bios::display::Snapshot screen;
        bios::display::TakeSnapshot(&screen);
        return screen.cursorShape;
    }
};

TEST_F(ViewScreenTest, ListItemShowsItsValuesTextOrUnknown)
{
    struct Case {
        int page;
        int item;
        uint32_t value;
        const char* shown;
    };
    const Case cases[] = {
        {2, 150, 3, "Swapped"},
        {2, 150, 1, "???"}, // in no entry of the list
        {5, 213, '5', "ASCII offset"},
        {5, 213, '9', "???"}, // a code digit its map does not have
    };
    for (const Case& c : cases) {
        SetWord(c.item, c.value, READ_ONLY_DATA_SET);
        ViewAt(c.page);
        EXPECT_EQ(Command({KEY_F10}), CMD_EXIT);
        EXPECT_TRUE(ScreenShows("View page " + std::to_string(c.page)));
        EXPECT_TRUE(ScreenShows(c.shown)) << c.item << " = " << c.value;
    }
}

TEST_F(ViewScreenTest, EditKeysDoNothing)
{
    ViewAt(1);
    EXPECT_EQ(Command({KEY_ENTER, KEY_F2, KEY_F3, KEY_F4, KEY_F6, KEY_F8, KEY_SHIFT_F3, KEY_SHIFT_F4, KEY_SHIFT_F6, 'a',
                       KEY_TAB, KEY_F10}),
              CMD_EXIT);
    EXPECT_EQ(CurrentDataSet, READ_ONLY_DATA_SET);
    EXPECT_EQ(CurrViewPage, 1);
}

TEST_F(ViewScreenTest, TextCursorIsOffUntilAKeyLeavesForACommandOrTheEditScreen)
{
    struct Case {
        int key;
        bios::Cursor after;
    };
    const Case cases[] = {
        {KEY_ESCAPE, bios::Cursor::Normal},     {KEY_F5, bios::Cursor::Normal},
        {KEY_SHIFT_F7, bios::Cursor::Normal},   {KEY_ALT_F8, bios::Cursor::Normal},
        {KEY_CTRL_PRTSC, bios::Cursor::Normal}, {KEY_F10, bios::Cursor::Off},
        {KEY_PAGE_DOWN, bios::Cursor::Off},
    };
    for (const Case& c : cases) {
        ViewAt(1);
        bios::setcursortype(bios::Cursor::Normal);
        bios::test::PushKey(KEY_F1); // the help window, while the view waits
        bios::test::PushKey(KEY_ESCAPE);
        bios::test::PushKey(c.key);
        EXPECT_EQ(ViewScreen(), c.key);
        EXPECT_EQ(CursorShape(), c.after) << std::hex << c.key;
    }
}

TEST_F(ViewScreenTest, PrintScreenPressedBeforeTheScreenIsDropped)
{
    for (int dataSet : {READ_ONLY_DATA_SET, READ_WRITE_DATA_SET}) {
        CurrentDataSet = dataSet;
        PrintScreenFlag = 1;
        int command = 0;
        // No key comes: the screen waits until the keys run out.
        EXPECT_NE(ExitStatusOf([&] { command = GetCommand(); }), -1) << dataSet;
        EXPECT_EQ(command, 0) << dataSet;
    }
}

TEST_F(ViewScreenTest, HelpReturnsToTheSameView)
{
    ViewAt(2);
    // Esc closes the help window; the view goes on reading its keys.
    EXPECT_EQ(Command({KEY_F1, KEY_ESCAPE, KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrentDataSet, READ_ONLY_DATA_SET);
    EXPECT_TRUE(ScreenShows("View page 2"));
}

TEST_F(ViewScreenTest, PageWithNothingToShowGivesWayToTheFirstThatHas)
{
    UserGroup = POS;
    ViewAt(4); // hidden from the group
    EXPECT_EQ(Command({KEY_F10}), CMD_EXIT);
    EXPECT_EQ(CurrViewPage, 1);
    EXPECT_TRUE(ScreenShows("View page 1"));
    UserGroup = 4; // sees no page
    EXPECT_EQ(GetCommand(), RESULT_NOTHING_TO_SHOW);
}

} // namespace
