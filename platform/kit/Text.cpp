/*
 * Puts text into window cells and erases it. Changes go to the window's cells first, and
 * ComposeWindowCells then draws them if the window is visible. vputs writes at the window's cursor
 * and moves it on, following the settings made by vwrap, while PutCells and the erasing calls take
 * a position and leave the cursor alone, except that vclear sends it to the top left.
 */
#include "platform/kit/KitState.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Window.h"

#include <algorithm>

namespace kit {
namespace {

bool InWindow(const Window* w, int row, int column)
{
    return row >= 0 && row < w->rows && column >= 0 && column < w->columns;
}

// The length of the word (a run of characters other than blank and '\n') at text.
int WordLength(const char* text)
{
    int length = 0;
    while (text[length] && text[length] != ' ' && text[length] != '\n')
        ++length;
    return length;
}

void Blank(Window* w, int row, int column, int lastColumn)
{
    for (int c = column; c <= lastColumn; ++c)
        w->At(row, c) = KitCell{' ', uint8_t(w->entry)};
}

// Writes text at the window's cursor by the wrap settings and draws the rows it touched.
void Write(Window* w, const char* text)
{
    int r = w->cursorRow, c = w->cursorColumn;
    int firstRow = r, lastRow = r;
    bool afterWrap = false; // blanks that would start a row after a word wrap are dropped
    // Nothing scrolls: text beyond the last row is dropped and the cursor may be left just below
    // the window, where later writes do nothing until it is moved.
    for (const char* p = text; *p && r < w->rows; ++p) {
        if (*p == '\n') {
            ++r;
            c = 0;
            afterWrap = false;
            continue;
        }
        if (c >= w->columns) // cursor wrap off: the rest of the row's text is dropped
            continue;
        if (afterWrap && *p == ' ')
            continue;
        afterWrap = false;
        // A word starts at the beginning of the text or after a blank. With 10 columns and c at 7,
        // a word of 5 would end at 12, so it moves to the next row; a word longer than a whole row
        // stays and is split at the edge. Cells skipped this way keep their old contents.
        if (w->cursorWrap && w->wordWrap && *p != ' ' && c > 0 && (p == text || p[-1] == ' ')) {
            int length = WordLength(p);
            if (c + length > w->columns && length <= w->columns) {
                ++r;
                c = 0;
                if (r >= w->rows)
                    break;
            }
        }
        w->At(r, c) = KitCell{uint8_t(*p), uint8_t(w->entry)};
        lastRow = r;
        if (++c == w->columns && w->cursorWrap) {
            ++r;
            c = 0;
            // Filling a row moves the cursor on at once, so under word wrap the blank that follows
            // must not indent the new row.
            afterWrap = w->wordWrap;
        }
    }
    w->cursorRow = r;
    w->cursorColumn = c;
    // lastRow equals w->rows when the cursor was already below the window and nothing was written.
    if (w->visible && lastRow < w->rows)
        ComposeWindowCells(w, firstRow, 0, lastRow, w->columns - 1);
}

} // namespace

void PutCells(Window* w, int row, int column, const std::string& text, int entry)
{
    if (row < 0 || row >= w->rows || column < 0 || column >= w->columns)
        return;
    // Text is cut at the right edge, never wrapped, whatever vwrap has set.
    int count = std::min(int(text.size()), w->columns - column);
    for (int i = 0; i < count; ++i)
        w->At(row, column + i) = KitCell{uint8_t(text[size_t(i)]), uint8_t(entry)};
    if (w->visible && count > 0)
        ComposeWindowCells(w, row, column, row, column + count - 1);
}

int vwrap(WINDOWPTR w, int cursorWrap, int wordWrap)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    w->cursorWrap = cursorWrap != 0;
    w->wordWrap = wordWrap != 0;
    return KIT_OK;
}

int vcurpos(WINDOWPTR w, int row, int column)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    if (!InWindow(w, row, column))
        return Fail(KIT_BAD_POSITION);
    w->cursorRow = row;
    w->cursorColumn = column;
    return KIT_OK;
}

int vputs(WINDOWPTR w, const char* text)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    if (!text)
        return Fail(KIT_BAD_ARGUMENT);
    Write(w, text);
    return KIT_OK;
}

int vputsat(WINDOWPTR w, int row, int column, const char* text)
{
    int result = vcurpos(w, row, column);
    return result == KIT_OK ? vputs(w, text) : result;
}

int veraeol(WINDOWPTR w, int row, int column)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    if (!InWindow(w, row, column))
        return Fail(KIT_BAD_POSITION);
    Blank(w, row, column, w->columns - 1);
    if (w->visible)
        ComposeWindowCells(w, row, column, row, w->columns - 1);
    return KIT_OK;
}

int veraeow(WINDOWPTR w, int row, int column)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    if (!InWindow(w, row, column))
        return Fail(KIT_BAD_POSITION);
    Blank(w, row, column, w->columns - 1);
    for (int r = row + 1; r < w->rows; ++r)
        Blank(w, r, 0, w->columns - 1);
    // Starts at column 0 because the rows below the first are blanked whole.
    if (w->visible)
        ComposeWindowCells(w, row, 0, w->rows - 1, w->columns - 1);
    return KIT_OK;
}

int vclear(WINDOWPTR w)
{
    int result = veraeow(w, 0, 0);
    if (result == KIT_OK)
        w->cursorRow = w->cursorColumn = 0;
    return result;
}

int win2str(WINDOWPTR w, char* buffer, int size)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    if (!buffer || size < 1)
        return Fail(KIT_BAD_ARGUMENT);
    // One byte is kept for the terminator, and rows follow each other without separators: 2 rows
    // of 3 cells give 6 characters, cut to 4 by a size of 5.
    int count = std::min(size - 1, w->rows * w->columns);
    for (int i = 0; i < count; ++i)
        buffer[i] = char(w->cells[size_t(i)].character);
    buffer[count] = 0;
    return KIT_OK;
}

} // namespace kit
