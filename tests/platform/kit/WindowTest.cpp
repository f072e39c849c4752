#include "KitFixture.h"

#include "platform/kit/KitErrors.h"
#include "platform/kit/Window.h"

#include <vector>

namespace {

using namespace kit;

class Windows : public KitTest {};

// The window's characters as rows of text (win2str).
std::vector<std::string> Rows(WINDOWPTR w)
{
    // One more than the cell count, for the terminating NUL; without it win2str would cut off the
    // last cell.
    std::vector<char> buffer(size_t(vrows(w) * vcolumns(w) + 1));
    EXPECT_EQ(win2str(w, buffer.data(), int(buffer.size())), 0);
    std::vector<std::string> rows;
    for (int r = 0; r < vrows(w); ++r)
        rows.emplace_back(buffer.data() + r * vcolumns(w), size_t(vcolumns(w)));
    return rows;
}

// Places the window while it is still hidden, so it first appears where the test wants it. Row and
// column name the first cell inside; a frame added later lies one cell further out.
WINDOWPTR Shown(int rows, int columns, int row, int column, int entry = 1)
{
    WINDOWPTR w = vcreat(rows, columns, entry, 0);
    EXPECT_EQ(vlocate(w, row, column), 0);
    EXPECT_EQ(vshow(w), 0);
    return w;
}

TEST_F(Windows, FrameAndTitlesInTheirColours)
{
    ASSERT_EQ(tblattr(3, 0x1E), 0);
    ASSERT_EQ(tblattr(4, 0x47), 0);
    WINDOWPTR w = vcreat(2, 10, 3, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(vautofrm(w, SINGLE_FRAME, 4), 0);
    EXPECT_EQ(vmtitle(w, "Top", TITLE_TOP, TITLE_LEFT, 4), 0);
    EXPECT_EQ(vmtitle(w, "A bottom title cut to the frame", TITLE_BOTTOM, TITLE_RIGHT, 3), 0);
    EXPECT_EQ(vlocate(w, 5, 20), 0);
    EXPECT_EQ(Screen(4, 19, 12), std::string(12, ' ')) << "hidden until shown";
    EXPECT_EQ(vshow(w), 0);
    EXPECT_EQ(Screen(4, 19, 12), "\xDATop\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(Screen(5, 19, 12), "\xB3          \xB3");
    EXPECT_EQ(Screen(7, 19, 12), "\xC0"
                                 "A bottom t"
                                 "\xD9");
    EXPECT_EQ(bios::ScreenCell(4, 19).attribute, 0x47);
    EXPECT_EQ(bios::ScreenCell(5, 20).attribute, 0x1E);
    EXPECT_EQ(bios::ScreenCell(7, 20).attribute, 0x1E);

    WINDOWPTR d = vcreat(1, 2, 3, 0);
    EXPECT_EQ(vautofrm(d, DOUBLE_FRAME, 3), 0);
    EXPECT_EQ(vlocate(d, 1, 1), 0);
    EXPECT_EQ(vshow(d), 0);
    EXPECT_EQ(Screen(0, 0, 4), "\xC9\xCD\xCD\xBB");
    EXPECT_EQ(Screen(2, 0, 4), "\xC8\xCD\xCD\xBC");
}

TEST_F(Windows, ACoveredWindowComesBackWhenTheOneOverItGoes)
{
    WINDOWPTR under = Shown(3, 20, 2, 2);
    vautofrm(under, SINGLE_FRAME, 1);
    vputsat(under, 1, 0, "under the dialog");
    WINDOWPTR over = Shown(1, 6, 3, 5);
    vautofrm(over, DOUBLE_FRAME, 1);
    vputs(over, "OVER");
    EXPECT_EQ(Screen(3, 2, 20), "un\xBAOVER  \xBA"
                                "dialog    ");
    vputsat(under, 1, 0, "UNDER");
    EXPECT_EQ(Screen(3, 2, 20), "UN\xBAOVER  \xBA"
                                "dialog    ")
        << "covered cells change in the window only";

    EXPECT_EQ(vdelete(over), 0);
    EXPECT_EQ(Screen(3, 2, 20), "UNDER the dialog    ");
    EXPECT_EQ(Screen(1, 1, 22), "\xDA" + std::string(20, '\xC4') + "\xBF");
    EXPECT_EQ(vdelete(under), 0);
    EXPECT_EQ(Screen(3, 0, 30), std::string(30, ' '));
    EXPECT_EQ(bios::ScreenCell(3, 2).attribute, 0x07);

    // vtop brings a covered window over the other.
    WINDOWPTR a = Shown(1, 4, 10, 10);
    vputs(a, "aaaa");
    WINDOWPTR b = Shown(1, 4, 10, 12);
    vputs(b, "bbbb");
    EXPECT_EQ(Screen(10, 10, 6), "aabbbb");
    EXPECT_EQ(vtop(a), 0);
    EXPECT_EQ(Screen(10, 10, 6), "aaaabb");
}

TEST_F(Windows, CursorWrapFillsTheRowsAndWin2strGivesThemBack)
{
    // A 2 x 80 legend written from row 0 with cursor wrap fills both rows.
    WINDOWPTR legend = Shown(2, 80, 23, 0);
    // Exactly 160 characters: the last one lands in the bottom right cell, and filling that cell
    // must not scroll the text.
    std::string saved = std::string(80, 'a') + std::string(79, 'b') + "c";
    vwrap(legend, 1, 0);
    vputsat(legend, 0, 0, saved.c_str());
    vwrap(legend, 0, 0);
    std::vector<char> text(161);
    EXPECT_EQ(win2str(legend, text.data(), 161), 0);
    EXPECT_EQ(std::string(text.data()), saved);
    EXPECT_EQ(Screen(24, 79, 1), "c");
    EXPECT_EQ(win2str(legend, text.data(), 4), 0);
    EXPECT_EQ(std::string(text.data()), "aaa") << "cut to size - 1";

    // Without cursor wrap the rest of the row is dropped up to '\n'.
    WINDOWPTR w = vcreat(3, 5, 1, 0);
    // "fg" is dropped, the empty line takes up row 2, and "below" would need a fourth row, so it
    // is lost without scrolling the others.
    vputs(w, "abcdefg\nhi\n\nbelow");
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"abcde", "hi   ", "     "}));
    // Also puts the cursor back at the top left, where the next vputs starts.
    vclear(w);
    vwrap(w, 1, 0);
    vputs(w, "abcdefg");
    // Continues at the cursor the previous call left after "fg", so the two strings join on row 1.
    vputs(w, "xyz");
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"abcde", "fgxyz", "     "}));
}

TEST_F(Windows, WordWrapStartsAWordThatDoesNotFitOnTheNextRow)
{
    // With ten columns, "one two " uses eight, so "three" moves down whole. A word longer than a
    // row is split where it stands. A space that falls just after a full row is swallowed, as in
    // "0123456789 next", and text past the third row is dropped.
    struct Case {
        const char* text;
        std::vector<std::string> rows;
    } cases[] = {
        {"Pager not responding", {"Pager not ", "responding", "          "}},
        {"one two three four", {"one two   ", "three four", "          "}},
        {"a verylongwordindeed", {"a verylong", "wordindeed", "          "}}, // longer than a row
        {"first\nsecond line", {"first     ", "second    ", "line      "}},
        {"0123456789 next", {"0123456789", "next      ", "          "}},
        {"aaa bbb ccc ddd eee fff ggg", {"aaa bbb   ", "ccc ddd   ", "eee fff   "}},
    };
    for (const Case& c : cases) {
        WINDOWPTR w = vcreat(3, 10, 1, 0);
        vwrap(w, 1, 1);
        EXPECT_EQ(vputs(w, c.text), 0);
        EXPECT_EQ(Rows(w), c.rows) << c.text;
        vdelete(w);
    }
}

TEST_F(Windows, AVisiblePartShowsPartOfALargerWindow)
{
    WINDOWPTR w = vcreat(3, 100, 1, 0);
    ASSERT_NE(w, nullptr);
    // Shows 2 rows by 10 columns of the 3 by 100 window, from its cell 0, 0; the frame goes round
    // this part, not round the whole window.
    EXPECT_EQ(vwind(w, 2, 10, 0, 0), 0);
    vautofrm(w, SINGLE_FRAME, 1);
    EXPECT_EQ(vlocate(w, 1, 1), 0);
    vputsat(w, 0, 0, "left half-");
    vputsat(w, 0, 60, "right half");
    vputsat(w, 2, 0, "third row");
    vshow(w);
    EXPECT_EQ(Screen(1, 0, 12), "\xB3left half-\xB3");
    EXPECT_EQ(Screen(3, 0, 12), "\xC0" + std::string(10, '\xC4') + "\xD9");
    EXPECT_EQ(vloc(w, 0, 60), 0);
    EXPECT_EQ(Screen(1, 0, 12), "\xB3right half\xB3");
    // Window rows 1 and 2 are now in view, so the third row appears on the second screen row of
    // the part.
    EXPECT_EQ(vloc(w, 1, 0), 0);
    EXPECT_EQ(Screen(2, 0, 12), "\xB3third row \xB3");
    // The part must stay inside the window: 91 + 10 exceeds 100 columns, and in the next check 2 +
    // 2 exceeds 3 rows.
    EXPECT_EQ(vloc(w, 0, 91), KIT_BAD_POSITION);
    EXPECT_EQ(vloc(w, 2, 0), KIT_BAD_POSITION);
    EXPECT_EQ(vwind(w, 4, 10, 0, 0), KIT_BAD_SIZE) << "more rows than the window";
    EXPECT_EQ(vwind(w, 2, 81, 0, 0), KIT_BAD_SIZE) << "wider than the screen";
    EXPECT_EQ(Rows(w)[0].substr(60, 10), "right half") << "win2str reads the whole window";
}

TEST_F(Windows, ErasingBlanksToTheEndOfTheRowOrWindow)
{
    WINDOWPTR w = Shown(3, 6, 0, 0);
    vwrap(w, 1, 0);
    vputs(w, "abcdefghijklmnopqr");
    EXPECT_EQ(veraeol(w, 0, 2), 0);
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"ab    ", "ghijkl", "mnopqr"}));
    // Erases from column 4 of row 1 and then all of the rows below; row 0 is left as it was.
    EXPECT_EQ(veraeow(w, 1, 4), 0);
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"ab    ", "ghij  ", "      "}));
    EXPECT_EQ(Screen(1, 0, 6), "ghij  ");
    // Moves the cursor to the last row, so that "home" on row 0 shows that vclear resets it.
    vputsat(w, 2, 0, "x");
    EXPECT_EQ(vclear(w), 0);
    vputs(w, "home");
    EXPECT_EQ(Screen(0, 0, 6), "home  ");
    EXPECT_EQ(Screen(2, 0, 6), "      ");
}

TEST_F(Windows, ScreenClearAndFullScreenWindow)
{
    // A size of -1 asks for the full screen, and the last argument of 1 shows the window at once,
    // without vshow.
    WINDOWPTR full = vcreat(-1, -1, 1, 1);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(vrows(full), 25);
    EXPECT_EQ(vcolumns(full), 80);
    vputsat(full, 24, 75, "end");
    EXPECT_EQ(Screen(24, 75, 3), "end");
    EXPECT_EQ(sclear(), 0);
    EXPECT_EQ(Screen(24, 75, 3), "   ");
    // The handle outlives sclear and still has to be deleted.
    EXPECT_EQ(vdelete(full), 0);
}

TEST_F(Windows, ColourTableEntries)
{
    EXPECT_EQ(entryattr(17), 0x07);
    EXPECT_EQ(tblattr(17, 0x70), 0);
    EXPECT_EQ(entryattr(17), 0x70);
    // Indexes run from 0 to 31 and attributes up to 0xFF. Reading a bad index gives the default
    // 0x07, not an error code.
    EXPECT_EQ(tblattr(32, 0x70), KIT_BAD_ARGUMENT);
    EXPECT_EQ(tblattr(-1, 0x70), KIT_BAD_ARGUMENT);
    EXPECT_EQ(tblattr(5, 0x100), KIT_BAD_ARGUMENT);
    EXPECT_EQ(entryattr(32), 0x07);
    EXPECT_EQ(vlasterr(), KIT_BAD_ARGUMENT);
}

TEST_F(Windows, BadHandlesSizesAndPositions)
{
    EXPECT_EQ(vlasterr(), KIT_OK);
    struct SizeCase {
        int rows, columns, entry, error;
    } sizes[] = {
        {0, 10, 1, KIT_BAD_SIZE},   {10, 0, 1, KIT_BAD_SIZE},   {-2, 10, 1, KIT_BAD_SIZE},
        {256, 10, 1, KIT_BAD_SIZE}, {10, 256, 1, KIT_BAD_SIZE}, {2, 2, 32, KIT_BAD_ARGUMENT},
    };
    for (const SizeCase& c : sizes) {
        EXPECT_EQ(vcreat(c.rows, c.columns, c.entry, 0), nullptr);
        EXPECT_EQ(vlasterr(), c.error) << c.rows << " x " << c.columns;
    }
    EXPECT_NE(vcreat(21, 138, 1, 0), nullptr) << "larger than the screen";

    WINDOWPTR w = vcreat(4, 40, 1, 0);
    EXPECT_EQ(vlocate(w, 21, 0), 0) << "no frame: the last rows";
    EXPECT_EQ(vlocate(w, 22, 0), KIT_BAD_POSITION);
    vautofrm(w, SINGLE_FRAME, 1);
    EXPECT_EQ(vlocate(w, 0, 5), KIT_BAD_POSITION) << "the frame above the screen";
    EXPECT_EQ(vlocate(w, 20, 39), 0);
    EXPECT_EQ(vlocate(w, 20, 40), KIT_BAD_POSITION);
    EXPECT_EQ(vcurpos(w, 4, 0), KIT_BAD_POSITION);
    EXPECT_EQ(vputsat(w, 0, 40, "x"), KIT_BAD_POSITION);
    EXPECT_EQ(veraeol(w, -1, 0), KIT_BAD_POSITION);
    EXPECT_EQ(vautofrm(w, 3, 1), KIT_BAD_ARGUMENT);
    EXPECT_EQ(vmtitle(w, "t", 3, TITLE_LEFT, 1), KIT_BAD_ARGUMENT);
    EXPECT_EQ(vputs(w, nullptr), KIT_BAD_ARGUMENT);

    EXPECT_EQ(vdelete(w), 0);
    EXPECT_EQ(vdelete(w), KIT_BAD_WINDOW) << "deleted";
    EXPECT_EQ(vputs(nullptr, "x"), KIT_BAD_WINDOW);
    EXPECT_EQ(vshow(w), KIT_BAD_WINDOW);
    EXPECT_EQ(vrows(w), KIT_BAD_WINDOW);
    EXPECT_EQ(vlasterr(), KIT_BAD_WINDOW);
}

} // namespace
