// The single exit path of a program, under every layer of the platform: the
// BIOS registers its terminal restore here and ends the program here at the end
// of scripted input; the DOS run-time names for it are dos::exit and
// dos::atexit (dos/ProgramExit.h), whose streams are closed as its last step.
#pragma once

namespace host {

// Runs the registered exit handlers (last registered first), then the last
// step (SetLastExitStep), and ends the process with status (after flushing the
// C streams).
[[noreturn]] void exit(int status);

// Registers a handler that runs at exit (as atexit).
void atexit(void (*handler)());

// Sets the step that runs after every exit handler, just before the process
// ends: the DOS layer closes its open streams there.
void SetLastExitStep(void (*step)());

namespace test {
// Thrown by exit() while interception is on, instead of ending the process.
struct ProgramExited {
    int status;
};
void InterceptExit(bool on);
} // namespace test

} // namespace host
