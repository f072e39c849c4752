/*
 * Builds the text screen from the stack of windows and writes it to the console. No record is kept
 * of what was drawn: ComposedCell works out each cell anew, from the topmost visible window over
 * it or else the background. The window-based functions turn a window's own coordinates into
 * screen ones and pass a rectangle to ComposeScreen, which writes it row by row. Callers therefore
 * change the window first and compose the area afterwards.
 */
#include "platform/kit/Screen.h"

#include "platform/bios/Console.h"
#include "platform/bios/Video.h"

#include <algorithm>

namespace kit {
namespace {

constexpr uint8_t kBackgroundAttribute = 0x07;

// Frame characters: corners top left, top right, bottom left, bottom right,
// then the horizontal and vertical lines.
struct FrameCharacters {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FrameCharacters kSingleFrame = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameCharacters kDoubleFrame = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

bool Framed(const Window* w) { return w->frameSet != 0; }

bool Covers(const Window* w, int r, int c)
{
    int margin = Framed(w) ? 1 : 0;
    return r >= w->row - margin && r < w->row + w->visibleRows + margin && c >= w->column - margin &&
           c < w->column + w->visibleColumns + margin;
}

// Windows hold entry numbers, which are turned into attributes each time a cell is composed.
bios::Cell Drawn(uint8_t character, int entry) { return bios::Cell{character, uint8_t(entryattr(entry))}; }

// A cell of a frame line: the title over the line where there is one.
bios::Cell FrameLineCell(const Window* w, int line, int c, uint8_t lineCharacter)
{
    int offset = c - w->column; // 0 at the interior's first column
    // The left title is tried first and wins where the two overlap. With 20 visible columns, a
    // right title of 4 characters starts at 16 and fills offsets 16 to 19; a title longer than the
    // line loses its end.
    for (int end = TITLE_LEFT; end <= TITLE_RIGHT; ++end) {
        const Title& title = w->titles[line][end];
        int length = std::min(int(title.text.size()), w->visibleColumns);
        int start = end == TITLE_LEFT ? 0 : w->visibleColumns - length;
        if (offset >= start && offset < start + length)
            return Drawn(uint8_t(title.text[size_t(offset - start)]), title.entry);
    }
    return Drawn(lineCharacter, w->frameEntry);
}

bios::Cell CellOf(const Window* w, int r, int c)
{
    // These are the frame's lines, one cell outside the interior: row 5 with 3 visible rows gives
    // top 4 and bottom 8. For a window without a frame, Covers has already ruled them out.
    int top = w->row - 1, bottom = w->row + w->visibleRows;
    int left = w->column - 1, right = w->column + w->visibleColumns;
    if (r > top && r < bottom && c > left && c < right) {
        const KitCell& cell = w->At(r - w->row + w->firstRow, c - w->column + w->firstColumn);
        return Drawn(cell.character, cell.entry);
    }
    const FrameCharacters& frame = w->frameSet == DOUBLE_FRAME ? kDoubleFrame : kSingleFrame;
    if (r == top || r == bottom) {
        if (c == left)
            return Drawn(r == top ? frame.topLeft : frame.bottomLeft, w->frameEntry);
        if (c == right)
            return Drawn(r == top ? frame.topRight : frame.bottomRight, w->frameEntry);
        return FrameLineCell(w, r == top ? 0 : 1, c, frame.horizontal);
    }
    return Drawn(frame.vertical, w->frameEntry);
}

bios::Cell ComposedCell(int r, int c)
{
    const std::vector<Window*>& stack = WindowStack();
    // The last window in the stack is the topmost, so the search runs backwards and stops at the
    // first hit.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->visible && Covers(*it, r, c))
            return CellOf(*it, r, c);
    return bios::Cell{' ', kBackgroundAttribute};
}

} // namespace

void ComposeScreen(int top, int left, int bottom, int right)
{
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, bios::kScreenRows - 1);
    right = std::min(right, bios::kScreenColumns - 1);
    bios::Cell line[bios::kScreenColumns];
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c)
            line[c - left] = ComposedCell(r, c);
        if (right >= left)
            bios::SetScreenCells(r, left, line, right - left + 1);
    }
}

void ComposeWindowArea(const Window* w)
{
    // Visibility is not tested here, so calling this for a window just hidden draws what lies
    // beneath it.
    int margin = Framed(w) ? 1 : 0;
    ComposeScreen(w->row - margin, w->column - margin, w->row + w->visibleRows - 1 + margin,
                  w->column + w->visibleColumns - 1 + margin);
}

void ComposeWindowCells(const Window* w, int r0, int c0, int r1, int c1)
{
    // Clips to the part scrolled into view, then shifts to the screen: with firstRow 10 and row 3,
    // window row 12 lands on screen row 5.
    int top = std::max(r0, w->firstRow) - w->firstRow + w->row;
    int bottom = std::min(r1, w->firstRow + w->visibleRows - 1) - w->firstRow + w->row;
    int left = std::max(c0, w->firstColumn) - w->firstColumn + w->column;
    int right = std::min(c1, w->firstColumn + w->visibleColumns - 1) - w->firstColumn + w->column;
    if (top <= bottom && left <= right)
        ComposeScreen(top, left, bottom, right);
}

void PlaceCursor(const Window* w, int r, int c)
{
    int screenRow = r - w->firstRow + w->row, screenColumn = c - w->firstColumn + w->column;
    // A cell scrolled out of view leaves the cursor where it was. gotoxy counts from 1, hence the
    // added ones.
    if (r >= w->firstRow && r < w->firstRow + w->visibleRows && c >= w->firstColumn &&
        c < w->firstColumn + w->visibleColumns)
        bios::gotoxy(screenColumn + 1, screenRow + 1);
}

int vstat() { return bios::GetVideoMode(); }

int sclear()
{
    bios::Cell line[bios::kScreenColumns];
    for (bios::Cell& cell : line)
        cell = bios::Cell{' ', kBackgroundAttribute};
    // Writes past the window stack, which stays as it is; visible windows reappear where they are
    // next composed.
    for (int r = 0; r < bios::kScreenRows; ++r)
        bios::SetScreenCells(r, 0, line, bios::kScreenColumns);
    return KIT_OK;
}

int pcuroff()
{
    bios::setcursortype(bios::Cursor::Off);
    return KIT_OK;
}

int pcuron()
{
    bios::setcursortype(bios::Cursor::Normal);
    return KIT_OK;
}

} // namespace kit
