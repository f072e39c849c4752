// Where the text screen goes besides video memory: nowhere (headless, for
// tests), as plain text lines on a stream, or to the terminal painter; and
// where the keys that go with it come from. The console calls a backend under
// its lock. Internal to the BIOS stand-in.
#pragma once

#include "platform/bios/Display.h"
#include "platform/bios/KeyboardBackend.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>

namespace bios::display {

using ScreenCells = Cell[kScreenRows][kScreenColumns];

class ConsoleBackend {
public:
    virtual ~ConsoleBackend() = default;
    // A character that is no control goes into the cell at the cursor (row,
    // column, 0-based).
    virtual void Character(int /*row*/, int /*column*/, uint8_t /*character*/) {}
    // A line feed has taken the cursor to the start of row.
    virtual void LineFeed(int /*row*/) {}
    // Text reached column 80 and goes on at the start of row.
    virtual void Wrapped(int /*row*/) {}
    // The screen is blank, the cursor home.
    virtual void Cleared() {}
    virtual void Bell() {}
    // The screen or the cursor has changed.
    virtual void Changed() {}
    // Writes out text still buffered.
    virtual void Flush() {}
    // A key has been taken while the screen showed cells.
    virtual void KeyTaken(const ScreenCells& /*cells*/) {}
    // The screen's rows as they were when keys were taken since it was last
    // cleared, oldest first; none when the backend does not keep them.
    virtual const std::deque<std::string>* RowsAtKeys() const { return nullptr; }
    // The program ends, or gives the terminal back before it does. Returns
    // the backend that shows what is written after, or none when this one
    // goes on.
    virtual std::unique_ptr<ConsoleBackend> GiveBack(const Snapshot* /*keep*/) { return nullptr; }
    virtual bool OnTerminal() const { return false; }
    // The keys of this display.
    virtual std::unique_ptr<keyboard::KeyboardBackend> OpenKeys() = 0;
};

std::unique_ptr<ConsoleBackend> HeadlessConsole();
std::unique_ptr<ConsoleBackend> PlainConsole(std::FILE* output);
// The display of the terminal painter once StartTerminal has started it; the
// painter ends when the backend does.
std::unique_ptr<ConsoleBackend> TerminalConsole();

} // namespace bios::display
