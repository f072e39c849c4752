/*
 * Checks the start of the user interface and the parts of its main window: frame, title, legend,
 * status line and colours. The fixture has the interface running before a test body begins, so the
 * first test only reads back the emulated screen and shared globals such as CurrEditPage. Tests
 * that need another start change the video mode or the sample database first and then call
 * RestartInterface or Load. Row gives a screen row as text, one byte a cell, so a position in it
 * is a screen column.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "core/Station.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/bios/Console.h"
#include "platform/bios/Video.h"
#include "platform/kit/Window.h"
#include "tests/support/InterfaceFixture.h"
#include "ui/Interface.h"
#include "ui/StatusLine.h"

namespace {

using MainWindowTest = InterfaceTest;

TEST_F(MainWindowTest, FramedMainWindowWithTitleAndEmptyLegend)
{
    EXPECT_EQ(UserInterfaceInitialised, 1);
    // The interior is 21 x 78 at row 1, column 1: the frame takes rows 0 and
    // 22 and columns 0 and 79; the legend is rows 23 and 24.
    EXPECT_EQ(bios::ScreenCell(0, 0).character, 0xDA);
    EXPECT_EQ(bios::ScreenCell(0, 79).character, 0xBF);
    EXPECT_EQ(bios::ScreenCell(22, 0).character, 0xC0);
    EXPECT_EQ(bios::ScreenCell(22, 79).character, 0xD9);
    EXPECT_EQ(bios::ScreenCell(11, 0).character, 0xB3);
    EXPECT_NE(Row(0).find("VXN48 Pager Programmer 2.21"), std::string::npos);
    EXPECT_STREQ(MainTitle, "VXN48 Pager Programmer 2.21");
    EXPECT_EQ(Row(23), "");
    EXPECT_EQ(Row(24), "");
    EXPECT_EQ(std::string(MainHeaderLine), std::string(78, '\xCD'));
    EXPECT_EQ(FirstEditPage, 1);
    EXPECT_EQ(CurrEditPage, 1);
    // A second start changes nothing.
    kit::WINDOWPTR main = MainWindow;
    EXPECT_EQ(InitialiseUserInterface(), 0);
    EXPECT_EQ(MainWindow, main);
}

TEST_F(MainWindowTest, ColourTableByVideoMode)
{
    // Mode 3 is colour text and mode 7 monochrome text. The high digit of an attribute is the
    // background and the low one the foreground: 0x47 is light grey on red, which becomes plain
    // 0x07 in mode 7.
    struct Case {
        int mode;
        int prompt, content, error;
    } cases[] = {{3, 0x47, 0x70, 0x47}, {7, 0x07, 0x0F, 0x07}};
    for (const Case& c : cases) {
        bios::SetVideoMode(c.mode);
        RestartInterface();
        EXPECT_EQ(kit::entryattr(COLOUR_PROMPT), c.prompt) << c.mode;
        EXPECT_EQ(kit::entryattr(COLOUR_CONTENT), c.content) << c.mode;
        EXPECT_EQ(kit::entryattr(COLOUR_ERROR), c.error) << c.mode;
        EXPECT_EQ(kit::entryattr(COLOUR_FILE_LIST), 0x70) << c.mode;
    }
    bios::test::ResetVideo();
}

TEST_F(MainWindowTest, StartFailsWithoutAPageTheGroupMaySee)
{
    db_.pages.clear();
    Load(0);
    EXPECT_EQ(InitialiseUserInterface(), RESULT_PAGE_NOT_IN_DATABASE);
    EXPECT_EQ(UserInterfaceInitialised, 0);
}

TEST_F(MainWindowTest, FirstEditPageSkipsPagesWithoutAccessOrItems)
{
    // 0x3F is 0011 1111, so the group's two bits at the top are clear; 0xFF sets them. Pages count
    // from 1: hidden is 1, empty is 2 and shown is 3.
    vxndb::Page hidden;
    hidden.access = 0x3F; // two bits a group: none for DEVELOPMENT
    hidden.fields.push_back({kProductTypeItem, 4, 2, 20, 5, 0, 0});
    vxndb::Page empty; // no items
    empty.access = 0xFF;
    vxndb::Page shown = hidden;
    shown.access = 0xFF;
    shown.fields.push_back({105, 5, 2, 20, 5, 0, 0});
    db_.pages = {hidden, empty, shown};
    Load(0);
    ASSERT_EQ(UserInterfaceInitialised, 1);
    EXPECT_EQ(FirstEditPage, 3);
    EXPECT_EQ(CurrEditPage, 3);
}

TEST_F(MainWindowTest, LegendSavedAndRestored)
{
    ASSERT_EQ(DisplayPrompts(pEditPrompt), 0);
    EXPECT_EQ(Row(23), pEditPrompt.line1);
    EXPECT_EQ(Row(24), pEditPrompt.line2);
    // The null second line has to blank row 24, not leave the edit legend's line standing there.
    ASSERT_EQ(DisplayPrompts({"help line", nullptr}), 0);
    EXPECT_EQ(Row(23), "help line");
    EXPECT_EQ(Row(24), "");
    ASSERT_EQ(RestorePrompts(), 0);
    EXPECT_EQ(Row(23), pEditPrompt.line1);
    EXPECT_EQ(Row(24), pEditPrompt.line2);
}

TEST_F(MainWindowTest, SampleLegendsAndHelpFitTheirWindows)
{
    for (const PromptPair* pair : {&pEditPrompt, &pViewPrompt, &pHelpPrompt, &pLogPrompt})
        for (const char* line : {pair->line1, pair->line2})
            EXPECT_LE(std::strlen(line), size_t(kLegendColumns)) << line;
    std::ifstream help(VXN_SOURCE_DIR "/data/VXNHELP.HLP");
    // Without this check a help file that did not open would give no lines, and the test would
    // pass with nothing measured.
    ASSERT_TRUE(help);
    for (std::string line; std::getline(help, line);)
        EXPECT_LE(line.size(), size_t(kMainWindowColumns)) << line;
}

TEST_F(MainWindowTest, StatusTextShownAfterTheLabelAndCleared)
{
    StatusLength = 8; // "Status:" and a blank
    const int column = 1 + kStatusColumn + StatusLength;
    ASSERT_EQ(DisplayStatus("Pager read"), 0);
    EXPECT_EQ(Row(1).find("Pager read"), size_t(column));
    EXPECT_EQ(StatusCleared, 0);
    ASSERT_EQ(ClearStatus(), 0);
    EXPECT_EQ(Row(1), "\xB3" + std::string(78, ' ') + "\xB3");
    EXPECT_EQ(StatusCleared, 1);
}

TEST_F(MainWindowTest, PagerReadStatusTellsTheTestMode)
{
    struct Case {
        uint32_t testMode, factoryTest;
        const char* shown;
    } cases[] = {{0, 0, "Pager read"}, {1, 0, "Pager read - TEST MODE IS ON"}, {0, 1, "Pager read - TEST MODE IS ON"}};
    for (const Case& c : cases) {
        SetWord(105, c.testMode, READ_ONLY_DATA_SET);
        SetWord(kFactoryTestItem, c.factoryTest, READ_ONLY_DATA_SET);
        ASSERT_EQ(ReportPagerReadStatus(), 0);
        // The buffer is compared whole, because the search in the row finds "Pager read" in the
        // test mode text as well.
        EXPECT_STREQ(StatusLineBuffer, c.shown);
        EXPECT_NE(Row(1).find(c.shown), std::string::npos);
    }
}

TEST_F(MainWindowTest, CommandModeShowsNothing)
{
    // The interface is already running, yet a new start returns the mode's code and not 0: the
    // mode is checked ahead of the case of a second start.
    OperatingMode = COMMAND_MODE;
    EXPECT_EQ(InitialiseUserInterface(), RESULT_NOT_IN_COMMAND_MODE);
    EXPECT_EQ(DisplayStatus("x"), RESULT_NOT_IN_COMMAND_MODE);
    EXPECT_EQ(DisplayPrompts(pEditPrompt), RESULT_NOT_IN_COMMAND_MODE);
    EXPECT_EQ(Row(23), "");
}

} // namespace
