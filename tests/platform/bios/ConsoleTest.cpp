/*
 * Runs console calls and checks what they leave behind, on a headless screen of 25 rows by 80
 * columns whose cells are read back, and on a plain-text screen that writes to a temporary file.
 * Cursor calls count from 1 with the column first, while the cell and row readers count from 0
 * with the row first. The fixture selects the headless screen before each of its tests; PlainText
 * selects it again after each run, so the console does not keep a closed file.
 */
#include "platform/bios/Console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bios::ScreenCell;
using bios::test::ScreenRowText;

// Takes the length explicitly, so trailing blanks are part of the comparison and no terminator is
// needed in the row.
std::string RowStart(int row, size_t length) { return std::string(ScreenRowText(row), length); }

class Console : public ::testing::Test {
protected:
    void SetUp() override { bios::test::UseHeadlessScreen(); }
};

TEST_F(Console, TextLandsAtTheCursorInTheCurrentAttribute)
{
    // Column 5 of row 3 is cell (2, 4), so four blanks come before the text; three characters
    // later the cursor is at column 5 + 3 = 8.
    bios::gotoxy(5, 3);
    bios::textattr(0x1E);
    bios::cputs("Hi");
    bios::textattr(0x70);
    bios::putch('!');
    EXPECT_EQ(RowStart(2, 8), "    Hi! ");
    EXPECT_EQ(ScreenCell(2, 4).attribute, 0x1E);
    EXPECT_EQ(ScreenCell(2, 6).attribute, 0x70);
    EXPECT_EQ(ScreenCell(2, 7).attribute, 0x07); // untouched
    EXPECT_EQ(bios::wherex(), 8);
    EXPECT_EQ(bios::wherey(), 3);
}

TEST_F(Console, ControlCharactersMoveTheCursor)
{
    // A line feed also returns to column 1. A backspace moves without erasing and stops at column
    // 1: "abc" leaves the cursor at column 4, two backspaces take it to 2, and X replaces only the
    // b.
    struct Case {
        const char* text;
        int column, row;
        const char* row0;
        const char* row1;
    } cases[] = {
        {"ab\ncd", 3, 2, "ab  ", "cd  "},  {"abc\rX", 2, 1, "Xbc ", "    "},         {"abc\b\bX", 3, 1, "aXc ", "    "},
        {"\b\bA\a", 2, 1, "A   ", "    "}, {"\xB0\xDB", 3, 1, "\xB0\xDB  ", "    "}, // CP437 bytes kept as they are
    };
    for (const Case& c : cases) {
        // Clearing also sends the cursor home, which the expected positions count on.
        bios::clrscr();
        bios::cputs(c.text);
        EXPECT_EQ(bios::wherex(), c.column) << c.text;
        EXPECT_EQ(bios::wherey(), c.row) << c.text;
        EXPECT_EQ(RowStart(0, 4), c.row0) << c.text;
        EXPECT_EQ(RowStart(1, 4), c.row1) << c.text;
    }
}

TEST_F(Console, LongLinesWrapAndTheBottomRowScrollsInTheCurrentAttribute)
{
    bios::cputs("top");
    // Two columns are left here, so "z" is the character that forces the scroll; "xy" then stands
    // one row higher, at index 23 from offset 78.
    bios::gotoxy(79, 25);
    bios::textattr(0x4F);
    bios::cputs("xyz");
    // "xy" filled the last row; "z" went to a new bottom row after a scroll.
    EXPECT_EQ(RowStart(23, 1), " ");
    EXPECT_EQ(std::string(ScreenRowText(23) + 78, 2), "xy");
    EXPECT_EQ(RowStart(24, 2), "z ");
    // This cell was never written, so its attribute shows what the scroll filled the new row with.
    EXPECT_EQ(ScreenCell(24, 1).attribute, 0x4F);
    EXPECT_EQ(bios::wherex(), 2);
    EXPECT_EQ(bios::wherey(), 25);
    EXPECT_EQ(RowStart(0, 3), "   "); // "top" scrolled off

    bios::cputs("\n\n");
    EXPECT_EQ(RowStart(22, 2), "z ");
}

TEST_F(Console, ClearScreenFillsWithTheAttributeAndBadPositionsAreIgnored)
{
    bios::cputs("junk");
    bios::textattr(0x17);
    bios::clrscr();
    for (int row : {0, 24})
        for (int column : {0, 79}) {
            EXPECT_EQ(ScreenCell(row, column).character, ' ');
            EXPECT_EQ(ScreenCell(row, column).attribute, 0x17);
        }
    // Each pair breaks one limit of columns 1 to 80 or rows 1 to 25, and the first move gives a
    // known position to stay at.
    for (auto [column, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}}) {
        bios::gotoxy(3, 4);
        bios::gotoxy(column, row);
        EXPECT_EQ(bios::wherex(), 3);
        EXPECT_EQ(bios::wherey(), 4);
    }
    bios::SetScreenCell(25, 0, bios::Cell{'X', 0x70}); // outside: no effect, no crash
    bios::SetScreenCell(24, 79, bios::Cell{'X', 0x70});
    EXPECT_EQ(ScreenCell(24, 79).character, 'X');
    EXPECT_EQ(ScreenCell(-1, 0).character, ' ');
}

} // namespace

namespace {

// What a sequence of console calls prints when standard output is not a terminal.
std::string PlainText(void (*calls)())
{
    std::FILE* out = std::tmpfile();
    bios::test::UsePlainTextScreen(out);
    calls();
    // Must come before the rewind, so that text still buffered is in the file when it is read.
    bios::FlushConsole();
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;)
        text += char(c);
    bios::test::UseHeadlessScreen();
    std::fclose(out);
    return text;
}

TEST(PlainConsole, ScreenWritesBecomeReadableLines)
{
    // Moving right in a row is padded with spaces: "Port:" ends at column 6, so column 9 takes
    // three. Moving left or to another row starts a new line, while wrapping at column 80 adds no
    // line break.
    struct Case {
        const char* name;
        void (*calls)();
        std::string text;
    } cases[] = {
        {"lines", [] { bios::cputs("\nOne\r\n\nTwo\n"); }, "\nOne\n\nTwo\n"},
        {"other row",
         [] {
             bios::cputs("a");
             bios::gotoxy(1, 9);
             bios::cputs("b");
         },
         "a\nb"},
        {"same row right",
         [] {
             bios::cputs("Port:");
             bios::gotoxy(9, 1);
             bios::cputs("COM1");
         },
         "Port:   COM1"},
        {"same row back", [] { bios::cputs(" 10%\r 20%"); }, " 10%\n 20%"},
        {"indented",
         [] {
             bios::gotoxy(3, 4);
             bios::cputs("x");
         },
         "  x"},
        {"clear screen",
         [] {
             bios::cputs("old");
             bios::clrscr();
             bios::cputs("new");
         },
         "old\nnew"},
        {"wrap", [] { bios::cputs((std::string(81, '=') + "\n").c_str()); }, std::string(81, '=') + "\n"},
        {"wrap then other row",
         [] {
             bios::cputs(std::string(85, '=').c_str());
             bios::gotoxy(1, 5);
             bios::cputs("x");
         },
         std::string(85, '=') + "\nx"},
        {"code page 437", [] { bios::cputs("\xC9\xCD\xBB \x82t\x82"); }, "\u2554\u2550\u2557 \u00e9t\u00e9"},
        {"bell", [] { bios::cputs("beep\a!"); }, "beep!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainText(c.calls), c.text) << c.name;
}

} // namespace
