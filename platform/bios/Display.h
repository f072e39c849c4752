// How the text screen reaches the user: not at all (tests), as plain text lines
// on standard output, or drawn on the terminal. Internal to the BIOS stand-in.
#pragma once

#include "platform/bios/Console.h"

#include <memory>

namespace bios::keyboard {
class KeyboardBackend;
}

namespace bios::display {

// The display is decided at the first call of OnTerminal, KeysOfDisplay or
// the console's output: the terminal when standard input is a terminal (and a
// terminal can be driven), else plain text on standard output.

// Whether the screen is drawn on a terminal.
bool OnTerminal();
// The keys that go with the display: the terminal's, standard input's bytes,
// or none but a test's.
std::unique_ptr<keyboard::KeyboardBackend> KeysOfDisplay();
void UseHeadless();
// A key has been taken: the headless screen keeps what it shows for
// test::ScreenShowed.
void KeyTaken();
// Plain text from now on, wherever the output goes (unless already decided).
void DecidePlain();

// A consistent copy of the screen for the painter.
struct Snapshot {
    Cell cells[kScreenRows][kScreenColumns];
    int cursorRow, cursorColumn; // 0-based
    Cursor cursorShape;
    bool monochrome;
};
void TakeSnapshot(Snapshot* snapshot);

// The terminal painter (Terminal.cpp), started when the keys come from a
// terminal: it draws on standard output, or on the controlling terminal when
// standard output is not a terminal. A terminal that TERM describes unusably
// (one that cannot place the cursor, or no description and no fallback), or
// no terminal to draw on, is said on standard error, and the program cannot
// go on.
enum class TerminalStart { Started, Failed, Unusable };
TerminalStart StartTerminal();
// Where the keys of the terminal the painter draws on are read.
int TerminalKeysFd();
void ScreenChanged();
void Beep();
// Ends the terminal display; with keep, the screen's rows are left on the
// terminal as lines of text.
void StopTerminal(const Snapshot* keep = nullptr);

} // namespace bios::display
