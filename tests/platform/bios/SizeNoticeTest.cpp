/*
 * Checks when the notice about a too small terminal appears, what it says and that it fits; the
 * functions take rows before columns, while the text names columns first, so SizeNotice(20, 60)
 * says "60 x 20".
 */
#include "platform/bios/SizeNotice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bios::display::SizeNotice;

// Puts a space after each line so that a phrase wrapped between words is still found: "80 x" and
// "25" join to "80 x 25".
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + ' ';
    return text;
}

TEST(SizeNotice, ShownOnlyWhileTheTerminalIsSmallerThanTheScreen)
{
    struct Case {
        int rows, columns;
        bool shown;
    } cases[] = {
        {25, 80, false}, {60, 200, false}, {24, 80, true}, {25, 79, true}, {20, 60, true}, {1, 1, true},
    };
    for (const Case& c : cases) {
        // ScreenFits and the notice have to agree: the notice is empty exactly when the screen
        // fits, and an exact 25 by 80 counts as fitting.
        EXPECT_EQ(!bios::display::ScreenFits(c.rows, c.columns), c.shown) << c.rows << " x " << c.columns;
        EXPECT_EQ(!SizeNotice(c.rows, c.columns).empty(), c.shown) << c.rows << " x " << c.columns;
    }
}

TEST(SizeNotice, TellsBothSizesAndFitsTheTerminal)
{
    std::string text = Joined(SizeNotice(20, 60));
    EXPECT_NE(text.find("60 x 20"), std::string::npos) << text;
    EXPECT_NE(text.find("80 x 25"), std::string::npos) << text;
    EXPECT_NE(text.find("enlarge"), std::string::npos) << text;

    // The smallest sizes cannot hold the whole message, as "enlarge" alone is wider than 5
    // columns, so only the limits are checked here.
    for (auto [rows, columns] : {std::pair{20, 60}, {10, 20}, {3, 12}, {1, 5}}) {
        std::vector<std::string> lines = SizeNotice(rows, columns);
        EXPECT_LE(lines.size(), size_t(rows)) << rows << " x " << columns;
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), size_t(columns)) << rows << " x " << columns << ": " << line;
    }
    // Narrow but tall enough: nothing of the message is lost.
    EXPECT_NE(Joined(SizeNotice(24, 20)).find("80 x 25"), std::string::npos);
}

} // namespace
