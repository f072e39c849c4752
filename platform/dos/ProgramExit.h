// The single exit path of a program.
#pragma once

namespace dos {

// Runs the registered exit handlers (last registered first), flushes and
// closes open streams, restores the terminal and ends the process with status.
[[noreturn]] void exit(int status);

// Registers a handler that runs at exit (as atexit).
void atexit(void (*handler)());

namespace test {
// Thrown by exit() while interception is on, instead of ending the process.
struct ProgramExited {
    int status;
};
void InterceptExit(bool on);
} // namespace test

} // namespace dos
