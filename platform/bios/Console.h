// Console output into the 80 x 25 text screen (video memory of CP437 character
// and attribute cells), shown on the terminal the keys come from (standard
// output, or the controlling terminal when standard output is not one). When
// standard input is not a terminal the text also goes to standard output as
// plain lines.
#pragma once

#include <cstdint>
#include <cstdio>

namespace bios {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct Cell {
    uint8_t character;
    uint8_t attribute;
};

// Writes text at the cursor in the current attribute: '\n' goes to column 1 of
// the next row, '\r' to column 1, '\b' one column back, '\a' beeps; the
// cursor wraps at column 80 and the screen scrolls up at the bottom (the new
// row in the current attribute). As plain text, a write on another row, or
// back on the same row, starts a new line; a write further right is spaced;
// text that wraps at column 80 goes on in the same line.
void cputs(const char* text);
void putch(int character);
// Cursor position, 1-based (column 1-80, row 1-25).
void gotoxy(int column, int row);
int wherex();
int wherey();
void textattr(uint8_t attribute);
void clrscr();
enum class Cursor { Off, Normal, Solid };
void setcursortype(Cursor shape);

// Blank screen in attribute 07h, cursor home and normal (a video mode set).
void ResetTextScreen();
// For a run that shows no screen: the terminal is never started, and whatever
// is written goes to standard output as plain text. No effect once the
// console has been used.
void KeepTerminalUntouched();
// Writes out plain text output still buffered (before waiting for input).
void FlushConsole();
// Gives the terminal back (ends the terminal display); registered to run at
// program exit. Later output goes to standard output as plain text.
void RestoreTerminal();
// What the screen shows stays readable after the terminal is given back: its
// rows, down to the last that is not blank, are then written on the terminal
// as lines of text, and the shell goes on below them (with or without an
// alternate screen). No effect on plain text output, which is kept anyway.
void KeepScreenTextAtExit();

// The text screen, for the screen read and for tests (row and column from 0).
Cell ScreenCell(int row, int column);
void SetScreenCell(int row, int column, Cell cell);
// count cells from (row, column) along the row, cut at the row's end; one
// screen update.
void SetScreenCells(int row, int column, const Cell* cells, int count);

namespace test {
// Headless screen: nothing reaches the terminal or standard output.
void UseHeadlessScreen();
// Plain text lines into output, as when standard output is not a terminal.
void UsePlainTextScreen(std::FILE* output);
// The characters of a screen row (0-based), trailing blanks kept.
const char* ScreenRowText(int row);
// Whether the text is on a screen row now, or was when a key was taken since
// the screen was last cleared or reset (headless screen only): what a dialog
// showed is still seen after the key that closed it.
bool ScreenShowed(const char* text);
// The characters of a screen row (0-based) as they were when the last key was
// taken (headless screen only; the row as it is now when no key has been
// taken since the screen was last cleared or reset).
const char* ScreenRowAtLastKey(int row);
} // namespace test

} // namespace bios
