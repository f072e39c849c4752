// Where the keyboard's keys come from: a test's queue only (headless), the
// bytes of standard input that is not a terminal (plain), or the keys of a
// terminal (terminal). Internal to the BIOS stand-in.
#pragma once

#include "platform/bios/KeyDecoder.h"

#include <deque>
#include <memory>

namespace bios::keyboard {

// Ctrl-C from the terminal, acted on as the break when it is reached.
constexpr int kBreak = -1;

// What a key source hands the keyboard, from any thread: a BIOS key code or
// kBreak; then, once, that no more keys will come.
void Deliver(int key);
void EndOfInput();

class KeyboardBackend {
public:
    virtual ~KeyboardBackend() = default;
    // Starts reading (on a thread of its own) with the keyboard's lock held.
    // False when the source has no keys of its own: its input has ended.
    virtual bool Start() = 0;
    // Drops the keys waiting that were typed ahead (keys is under the lock).
    virtual void DiscardTypeAhead(std::deque<int>& /*keys*/) {}
    // The end of its input is a hang-up (a terminal gone), not a script's end.
    virtual bool EndIsHangUp() const { return false; }
};

std::unique_ptr<KeyboardBackend> HeadlessKeyboard();
// Keys from the bytes of fd, read until its end (fd is not closed).
std::unique_ptr<KeyboardBackend> PlainKeyboard(int fd);
// Keys from a terminal on fd, escape sequences decoded, until its end or
// hang-up; Ctrl-C is the break.
std::unique_ptr<KeyboardBackend> TerminalKeyboard(int fd, KeyDialect dialect);

} // namespace bios::keyboard
