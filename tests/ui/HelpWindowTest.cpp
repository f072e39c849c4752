// The help window: its pages of 21 lines, the legend while it is shown, and
// help files it cannot show.
#include <string>

#include "core/Station.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/bios/KeyCodes.h"
#include "tests/ui/DialogFixture.h"
#include "ui/FileDialogs.h"
#include "ui/HelpWindow.h"
#include "ui/Interface.h"
#include "ui/Screens.h"

namespace {

class HelpWindow : public DialogTest {
protected:
    // Lines "LINE 1", "LINE 2", ... with CR LF, the last one without a line end.
    void WriteHelp(int lines) const
    {
        std::string text;
        for (int n = 1; n <= lines; ++n)
            text += "LINE " + std::to_string(n) + (n < lines ? "\r\n" : "");
        WriteHostFile("VXNHELP.HLP", text);
    }
    // Interior row of the help window (screen row 1 and on, from column 1).
    static std::string HelpRow(int row) { return Screen(1 + row, 1, 78); }
    static std::string Shown(int row)
    {
        std::string text = HelpRow(row);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
};

TEST_F(HelpWindow, TwentyOneLinesAreOnePage)
{
    WriteHelp(21);
    Keys({kPageDown});
    EXPECT_TRUE(StillWaiting([] { HelpRoutine(nullptr); }));
    EXPECT_EQ(Shown(0), "LINE 1");
    EXPECT_EQ(Shown(20), "LINE 21");
    EXPECT_EQ(Row(23), Text(49));
    EXPECT_EQ(Row(24), Text(50));
    EXPECT_NE(Row(0).find(MainTitle), std::string::npos);
}

TEST_F(HelpWindow, TwentySecondLineIsAPageOfItsOwn)
{
    WriteHelp(22);
    const std::string legend = Row(23);
    Keys({kPageDown, kPageDown});
    EXPECT_TRUE(StillWaiting([] { HelpRoutine(nullptr); }));
    EXPECT_EQ(Shown(0), "LINE 22");
    EXPECT_EQ(Shown(1), "");

    RestartInterface();
    Keys({kPageDown, kPageUp, 'x', kEscape});
    EXPECT_EQ(HelpRoutine(nullptr), 0);
    EXPECT_EQ(Row(23), legend) << "the legend from before";
    EXPECT_EQ(Row(1).find("LINE"), std::string::npos) << "the window is gone";
}

TEST_F(HelpWindow, FileThatCannotBeShown)
{
    // Missing, then one byte over what one buffer of 64 KB holds with its terminator.
    for (size_t size : {size_t(0), size_t(65536)}) {
        RestartInterface();
        if (size)
            WriteHostFile("VXNHELP.HLP", std::string(size, 'A'));
        Keys({kPageDown, kEscape});
        EXPECT_EQ(HelpRoutine(nullptr), 0);
        EXPECT_TRUE(ScreenShows("Cannot read C:\\VXNHELP.HLP")) << size;
        EXPECT_TRUE(bios::test::KeyQueueEmpty());
        EXPECT_EQ(DOSReturnCode, SUCCESSFUL_COMPLETION) << size << ": the session's outcome is not the help file's";
    }
}

// F1 with a help file of 70 KB while a serial number is typed on the edit
// screen: the window tells it cannot show the file, and the edit goes on.
TEST_F(HelpWindow, FileTooLargeWhileEditingLeavesTheEditAsItWas)
{
    WriteHostFile("VXNHELP.HLP", std::string(70 * 1024, 'A'));
    CurrentDataSet = READ_WRITE_DATA_SET;
    CurrEditPage = 1;
    CurrEditField = 1; // the serial number
    CurrFieldItem = -1;
    bios::test::PushKeys("77");
    Keys({kF1, kEscape, KEY_UP, KEY_F10});
    EXPECT_EQ(GetCommand(), CMD_EXIT);
    EXPECT_TRUE(ScreenShows("Cannot read C:\\VXNHELP.HLP"));
    EXPECT_EQ(Word(kSerialNumberItem), 77u);
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_COMPLETION);
}

TEST_F(HelpWindow, LargestFileAndAnyBytes)
{
    const std::string head("B\0\x01\xFF\r\n\n\xCD\r\nC", 11);
    WriteHostFile("VXNHELP.HLP", head + std::string(65535 - head.size(), 'A'));
    EXPECT_TRUE(StillWaiting([] { HelpRoutine(nullptr); }));
    EXPECT_EQ(HelpRow(0), "B" + std::string(77, ' ')) << "a NUL ends the line on screen";
    EXPECT_EQ(Shown(1), "");
    EXPECT_EQ(Shown(2), "\xCD");
    EXPECT_EQ(HelpRow(3), "C" + std::string(77, 'A')) << "a long line is cut at the window's edge";
    EXPECT_EQ(Shown(4), "");
}

TEST_F(HelpWindow, FromAFieldBackToTheField)
{
    WriteHelp(3);
    Keys({'a', kF1});
    EXPECT_TRUE(StillWaiting([] {
        char buffer[13] = {};
        GetFilename(buffer);
    }));
    EXPECT_EQ(Shown(2), "LINE 3");
    RestartInterface();
    Keys({'a', kF1, kEscape, 'b'});
    EXPECT_TRUE(StillWaiting([] {
        char buffer[13] = {};
        GetFilename(buffer);
    }));
    EXPECT_EQ(Screen(12, 34, 3), "AB ");
    EXPECT_EQ(Shown(2), "") << "the help window is gone";
}

} // namespace
