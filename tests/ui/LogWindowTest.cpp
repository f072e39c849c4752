// The log window: its headings, a page of lines, the two halves of the
// 138-column lines, and a window without data.
#include <string>

#include "tests/ui/DialogFixture.h"
#include "ui/Interface.h"
#include "ui/LogWindow.h"

namespace {

class LogWindowTest : public DialogTest {
protected:
    // A 138-column line: its number at the start and "END" at its last columns.
    static std::string LogLine(int n)
    {
        std::string line = "LINE " + std::to_string(n);
        line.resize(kLogLineLength - 3, '.');
        return line + "END";
    }
    // Interior row of the log window, as far as it is visible (screen row 1 and on, column 1).
    static std::string Visible(int row) { return Screen(1 + row, 1, 78); }
};

TEST_F(LogWindowTest, HeadingsPagesAndHalves)
{
    const std::string legend = Row(23);
    std::string lines[kLogPageLines];
    char* page[kLogPageLines] = {};
    for (int i = 0; i < kLogPageLines; ++i)
        page[i] = (lines[i] = LogLine(i + 1)).data();
    ASSERT_EQ(CreateLogWindow("C:\\VXN48.LOG"), 0);
    EXPECT_EQ(Visible(0).find("Activity log C:\\VXN48.LOG"), 0u);
    EXPECT_EQ(Visible(1), (Text(52) + std::string(78, ' ')).substr(0, 78));
    EXPECT_EQ(Visible(3), std::string(78, '\xCD'));
    EXPECT_EQ(Row(23), Text(54));

    Keys({kEnd, kPageDown});
    EXPECT_EQ(DisplayLogPage(page), kPageDown);
    EXPECT_EQ(Visible(4), lines[0].substr(60)) << "the right half";
    EXPECT_EQ(Visible(20), lines[16].substr(60));
    EXPECT_EQ(Visible(3), std::string(78, '\xCD'));

    // A short page: the rows after its last line are erased.
    std::string second[2] = {"SECOND 1", "SECOND 2"};
    char* next[kLogPageLines] = {second[0].data(), second[1].data()};
    Keys({kHome, kPageUp});
    EXPECT_EQ(DisplayLogPage(next), kPageUp);
    EXPECT_EQ(Visible(4), "SECOND 1" + std::string(70, ' '));
    EXPECT_EQ(Visible(6), std::string(78, ' '));
    EXPECT_EQ(Visible(20), std::string(78, ' '));

    Keys({kEnd, kEscape});
    EXPECT_EQ(DisplayLogPage(page), kEscape);
    EXPECT_EQ(LogWindow, nullptr);
    EXPECT_EQ(Row(23), legend);
    EXPECT_EQ(Visible(0).find("Activity log"), std::string::npos);

    ASSERT_EQ(CreateLogWindow("C:\\VXN48.LOG"), 0);
    EXPECT_EQ(Visible(0).find("Activity log"), 0u) << "a new window starts at column 0";
}

TEST_F(LogWindowTest, WithoutDataOnlyEscAndPagesAct)
{
    WriteHostFile("VXNHELP.HLP", "HELP TEXT");
    char* none[kLogPageLines] = {};
    ASSERT_EQ(CreateLogWindow("C:\\VXN48.LOG"), 0);
    Keys({kEnd, kF1, 'x', kPageUp});
    EXPECT_EQ(DisplayLogPage(none), kPageUp);
    EXPECT_EQ(Visible(0).find("Activity log"), 0u);
    EXPECT_FALSE(ScreenShows("HELP TEXT"));
    Keys({kEscape});
    EXPECT_EQ(DisplayLogPage(none), kEscape);
}

TEST_F(LogWindowTest, HelpOverTheLogWindow)
{
    WriteHostFile("VXNHELP.HLP", "HELP TEXT");
    std::string line = LogLine(1);
    char* page[kLogPageLines] = {line.data()};
    ASSERT_EQ(CreateLogWindow("C:\\VXN48.LOG"), 0);
    Keys({kF1, kEscape, kPageDown});
    EXPECT_EQ(DisplayLogPage(page), kPageDown);
    EXPECT_TRUE(ScreenShows("HELP TEXT"));
    EXPECT_EQ(Visible(4).substr(0, 7), "LINE 1.");
    EXPECT_EQ(Row(23), Text(54)) << "the log window's legend back";
}

} // namespace
