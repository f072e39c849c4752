// BIOS keyboard: an ordinary key is its character code, an extended key its
// scan code x 256 (F1 = 3B00h, PgUp = 4900h). Keys come from the terminal, or
// from standard input bytes when it is not a terminal, or from a test's queue.
// F12 plays the print-screen key: it raises interrupt 05h and yields no key.
#pragma once

#include "platform/bios/KeyDecoder.h"

#include <cstdint>

namespace bios {

// cmd 0: wait for a key and take it; cmd 1: the next key without taking it, or 0
// if none is waiting. Reading at the end of scripted input ends the program
// through its exit path with the status set by SetEndOfInputStatus.
int bioskey(int cmd);

// Blocks until a key is waiting, scripted input has ended, or the clock
// reaches deadlineMs (host::NowMs). True when bioskey(0) would not block.
bool WaitForKey(uint64_t deadlineMs);

// True when a key is waiting. It only looks, so it may be asked from any
// thread (the condition of another wait).
bool KeyWaiting();

// Status the program ends with when scripted input runs out (default 1), and
// when Ctrl-C is pressed on the terminal while break checking is on.
void SetEndOfInputStatus(int status);
// Called once, just before the program ends because scripted input ran out,
// so that it can say what was left undone; none by default.
void SetEndOfInputHandler(void (*handler)());

// True once scripted input has ended and every key of it has been taken: a
// loop that only peeks (cmd 1) checks this to end as a read would.
bool KeysExhausted();

// Drops the keys waiting that were typed ahead on the terminal, so that what
// the program shows next is answered only by keys pressed after it. Keys of
// scripted input and of a test's queue stay: a script types all ahead.
void DiscardTypeAhead();

// While on, keys are dropped as they come (the terminal shows a notice
// instead of the screen, so nothing typed could be seen); a break still
// breaks.
void DropKeys(bool on);

// Break checking (on at start): a Ctrl-C from the terminal ends the program
// when the key is reached; off, it is dropped.
void SetBreakCheck(bool on);
bool BreakCheck();

namespace test {
// Replaces the key source by a queue; keys are BIOS codes.
void UseKeyQueue();
void PushKey(int key);
void PushKeys(const char* text); // each byte one key; '\n' is Enter (000Dh)
bool KeyQueueEmpty();
// Reads keys from the bytes of fd as from standard input that is not a
// terminal (fd is read until its end, not closed).
void UseScriptedInput(int fd);
// Reads keys from fd as from the terminal (escape sequences decoded, Ctrl-C
// the break), until its end or hang-up.
void UseTerminalInput(int fd, KeyDialect dialect = KeyDialect::Xterm);
// Queues a Ctrl-C as the terminal delivers it (the break).
void PushBreak();
} // namespace test

} // namespace bios
