// The text window kit.
#pragma once

namespace kit {

// Break checking: on (the start) a Ctrl-C or Ctrl-Break ends the program; 0
// turns it off for the rest of the run, so both have no effect. Returns the
// previous setting (1 on, 0 off).
int breakchk(int on);

// Closes the window system (restores the terminal) and ends the program
// through the single exit path with status.
[[noreturn]] void vexit(int status);

} // namespace kit
