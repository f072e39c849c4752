// The error and warning dialogs: their window, the keys that close them, and
// the console fallback when no window can be made.
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "tests/ui/DialogFixture.h"
#include "ui/Dialogs.h"
#include "ui/Interface.h"
#include "ui/StatusLine.h"

namespace {

using ErrorDialogs = DialogTest;

TEST_F(ErrorDialogs, ErrorWindowWaitsForEscOnly)
{
    // None of these keys may close the window: all three are used up and DisplayError is still
    // waiting when the queue runs out.
    Keys({kEnter, 'x', kPageDown});
    EXPECT_TRUE(StillWaiting([] { DisplayError("Disk is full"); }));
    // Interior at row 10, column 19; titles on the frame lines.
    EXPECT_EQ(Screen(10, 19, 12), "Disk is full");
    EXPECT_EQ(Row(9).find(Text(56)), 19u);
    // The closing hint is right-aligned: its last character stands in column 58, so it starts at
    // 59 less its length.
    EXPECT_EQ(Row(14).rfind(Text(57)), 59u - Text(57).size());
    EXPECT_EQ(bios::ScreenCell(10, 19).attribute, 0x47) << "colour entry 21";

    // The call above ended through the exit path in the middle of the dialog, so the interface is
    // started again before a dialog is run to its end.
    RestartInterface();
    Keys({kEnter, kEscape});
    EXPECT_EQ(DisplayError("Disk is full"), 0);
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
    EXPECT_FALSE(ShowsNow("Disk is full"));
}

TEST_F(ErrorDialogs, LongTextIsWrappedAtWords)
{
    EXPECT_TRUE(StillWaiting([] { DisplayError("The pager did not answer the programming request, check it"); }));
    // These words are exactly 40 characters, the full width of the interior, so "request," has to
    // start the next row.
    EXPECT_EQ(Screen(10, 19, 40), "The pager did not answer the programming");
    EXPECT_EQ(Screen(11, 19, 18), "request, check it ");
}

TEST_F(ErrorDialogs, WarningAnswers)
{
    // Without confirmation Enter is ignored.
    Keys({kEnter});
    EXPECT_TRUE(StillWaiting([] { DisplayWarning("Check the cable", 0); }));
    EXPECT_TRUE(ScreenShows(Text(57)));
    RestartInterface();

    Keys({kEnter, kEscape});
    EXPECT_EQ(DisplayWarning("Check the cable", 0), 0);
    // Only Enter confirms. If 'y' were taken as the answer, the Enter left in the queue would
    // confirm the next question, which must return 0.
    Keys({'y', kEnter});
    EXPECT_EQ(DisplayWarning("Try again?", 1), 1);
    Keys({kEscape});
    EXPECT_EQ(DisplayWarning("Try again?", 1), 0);
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
}

TEST_F(ErrorDialogs, EscOnAConfirmationClearsTheStatusText)
{
    // The third case shows that Esc alone does not clear the text: without a confirmation there is
    // nothing to decline, and the status stays.
    struct Case {
        int confirm, key;
        bool cleared;
    } cases[] = {{1, kEscape, true}, {1, kEnter, false}, {0, kEscape, false}};
    for (const Case& c : cases) {
        ClearStatus();
        ASSERT_EQ(DisplayStatus("Printing screen"), 0);
        Keys({c.key});
        DisplayWarning("Printer is busy - try again?", c.confirm);
        EXPECT_EQ(ShowsNow("Printing screen"), !c.cleared) << c.confirm << " " << c.key;
        EXPECT_EQ(StatusCleared, c.cleared ? 1 : 0) << c.confirm << " " << c.key;
    }
}

TEST_F(ErrorDialogs, ConfirmationWindowShowsItsHint)
{
    EXPECT_TRUE(StillWaiting([] { DisplayWarning("Try again?", 1); }));
    EXPECT_TRUE(ScreenShows(Text(58)));
    EXPECT_TRUE(ScreenShows(Text(59)));
}

TEST_F(ErrorDialogs, NothingShownInCommandMode)
{
    // No key is queued, so both calls must return at once instead of waiting for an answer.
    OperatingMode = COMMAND_MODE;
    EXPECT_EQ(DisplayError("x"), RESULT_NOT_IN_COMMAND_MODE);
    EXPECT_EQ(DisplayWarning("x", 1), RESULT_NOT_IN_COMMAND_MODE);
    EXPECT_FALSE(ShowsNow("x"));
}

TEST_F(ErrorDialogs, FailingWindowFallsBackToTheConsole)
{
    // The window cells come from a nothrow array allocation, so with this set no window can be
    // made and the message goes to the console from row 0. TearDown clears it again.
    FailNothrowArrays = true;
    // The console fallback keeps the rule of the window: Enter is passed over and Esc ends the
    // wait, which leaves the queue empty.
    Keys({kEnter, kEscape});
    EXPECT_EQ(DisplayError("Disk is full"), 0);
    EXPECT_EQ(Row(0).find("Error -1 detected while trying to report error, message is:"), 0u);
    EXPECT_EQ(Row(1).find("Disk is full"), 0u);
    EXPECT_TRUE(bios::test::KeyQueueEmpty());

    // The console answer counts whatever the confirmation.
    Keys({'n', kEnter});
    EXPECT_EQ(DisplayWarning("Check the cable", 0), 1);
    EXPECT_EQ(Row(0).find("Error -1 detected while trying to report warning"), 0u);
    Keys({kEscape});
    EXPECT_EQ(DisplayWarning("Try again?", 1), 0);
}

} // namespace
