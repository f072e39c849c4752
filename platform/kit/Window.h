// Windows of the text window kit: a stack of rectangular windows over the
// 80 x 25 cell screen, each with its own cell buffer, so that a covered
// window comes back intact when the window over it is deleted or hidden.
// Rows and columns count from 0; a window's position is that of its interior
// (the frame, when it has one, lies one cell outside it).
#pragma once

namespace kit {

struct Window;
using WINDOWPTR = Window*;

constexpr int kColourEntries = 32;
// The largest window (a window larger than the screen shows a part of itself, vwind).
constexpr int kMaxWindowRows = 255;
constexpr int kMaxWindowColumns = 255;
constexpr int SINGLE_FRAME = 1;
constexpr int DOUBLE_FRAME = 2;
constexpr int TITLE_TOP = 1;
constexpr int TITLE_BOTTOM = 2;
constexpr int TITLE_LEFT = 0;
constexpr int TITLE_RIGHT = 1;

// Colour table: entry 0 to kColourEntries - 1 holds a PC text attribute
// (background in the high nibble). Every entry starts as 07h. Windows,
// frames, titles and texts name entries; the attribute is looked up when they
// are drawn. 0 or KIT_BAD_ARGUMENT.
int tblattr(int entry, int attribute);
int entryattr(int entry); // the attribute of an entry (07h for a bad entry)

// The BIOS video mode (2, 3 or 7; the colour column of a colour table is for
// modes 1 and 3).
int vstat();
// Clears the whole screen to blanks in 07h (windows stay on the stack but
// are not redrawn until they change).
int sclear();
// Text cursor off or on (normal shape).
int pcuroff();
int pcuron();

// Creates a window of rows x columns in colour entry `entry`, at row 0,
// column 0, hidden unless visible is 1; rows -1 and columns -1 make a
// full-screen window (25 x 80). Until vwind says otherwise the visible part
// is the whole window, cut to the screen's size. The first call starts the
// window system. Null on failure (vlasterr: KIT_NO_MEMORY, KIT_BAD_SIZE for
// rows or columns below 1 or above the largest window, KIT_BAD_ARGUMENT).
WINDOWPTR vcreat(int rows, int columns, int entry, int visible);
// Removes the window from the stack and the screen and frees it; what it
// covered is drawn again.
int vdelete(WINDOWPTR w);
// Gives the window a frame of the frame set (SINGLE_FRAME, DOUBLE_FRAME)
// drawn in colour entry `entry`.
int vautofrm(WINDOWPTR w, int frameSet, int entry);
// A title on the top or bottom frame line (TITLE_TOP, TITLE_BOTTOM), at its
// left or right end (TITLE_LEFT, TITLE_RIGHT), in colour entry `entry`; cut
// to the frame's width. A window without frame keeps it until it gets one.
int vmtitle(WINDOWPTR w, const char* text, int line, int end, int entry);
// Places the window's interior at screen row, column (the frame must fit on
// the screen too).
int vlocate(WINDOWPTR w, int row, int column);
// Makes the window visible (it keeps its place in the stack).
int vshow(WINDOWPTR w);
// Brings the window to the top of the stack.
int vtop(WINDOWPTR w);
// A window larger than what is shown: only visibleRows x visibleColumns
// cells are on the screen (and framed), starting at window cell firstRow,
// firstColumn. vloc moves that visible part.
int vwind(WINDOWPTR w, int visibleRows, int visibleColumns, int firstRow, int firstColumn);
int vloc(WINDOWPTR w, int firstRow, int firstColumn);

// Text output. The window has a text cursor (row, column) of its own.
// Cursor wrap on: text that reaches the last column goes on at the start of
// the next row; off (the start): the rest of the row's text is dropped up to
// the next '\n'. Word wrap on: a word that does not fit the rest of the row
// starts the next row (only with cursor wrap; a word longer than a row is
// broken at the row's end, and blanks that would start a row after a wrap
// are dropped). '\n' goes to column 0 of the next row; text below the last
// row is dropped (the window never scrolls).
// Text is written in the window's colour entry.
int vwrap(WINDOWPTR w, int cursorWrap, int wordWrap);
int vcurpos(WINDOWPTR w, int row, int column);
int vputs(WINDOWPTR w, const char* text);
int vputsat(WINDOWPTR w, int row, int column, const char* text);
// Blanks from (row, column) to the end of that row, or to the end of the
// window; the text cursor stays where it is.
int veraeol(WINDOWPTR w, int row, int column);
int veraeow(WINDOWPTR w, int row, int column);
// Blanks the whole window and puts its cursor at 0, 0.
int vclear(WINDOWPTR w);
// The window's characters, row after row (rows x columns of them, the whole
// window, not only its visible part), into buffer and a terminating zero;
// cut to size - 1 characters.
int win2str(WINDOWPTR w, char* buffer, int size);

// The window's size and place, for callers that lay out inside it.
int vrows(WINDOWPTR w);
int vcolumns(WINDOWPTR w);

} // namespace kit
