// The range error of an item by its type, on the sample database.
#include "core/Station.h"
#include "database/DataItems.h"
#include "tests/ui/DialogFixture.h"
#include "ui/Dialogs.h"

namespace {

using RangeError = DialogTest;

TEST_F(RangeError, TextByItemType)
{
    const struct {
        int item, type, digit;
        const char* text;
    } cases[] = {
        {103, UNSIGNED_INT, 0, "Build id must be between 0 and 255"},
        {106, SIGNED_INT, 0, "Clock correction must be between -127 and 127"},
        {102, UNSIGNED_LONG, 0, "Serial number must be between 0 and 16777215"},
        {121, HEXADECIMAL, 0, "Address code must be between 0 and FFF (hexadecimal)"},
        {108, SVC, 1, "SVC digit 1 must be between 0 and 3"},
        {109, POC, 2, "POC digit 2 must be between 0 and 6"},
    };
    for (const auto& c : cases) {
        // One Esc closes one error dialog, so the empty queue after the loop shows that every case
        // opened its own.
        Keys({kEscape});
        EXPECT_EQ(DisplayItemRangeError(c.item, c.type, c.digit), 0) << c.item;
        EXPECT_STREQ(AlertText, c.text);
    }
    // The SVC and POC errors came after this one, so the check is for text shown earlier, not for
    // the last dialog.
    EXPECT_TRUE(ScreenShows("Address code must be between 0 and FFF"));
    EXPECT_TRUE(bios::test::KeyQueueEmpty()) << "each shown in the error dialog";
}

// No key is queued to close a dialog: the negative result has to come back without one.
TEST_F(RangeError, UnknownItemIsReturned) { EXPECT_LT(DisplayItemRangeError(250, UNSIGNED_INT, 0), 0); }

} // namespace
