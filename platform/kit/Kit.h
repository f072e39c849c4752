// The text window kit.
#pragma once

namespace kit {

// Break checking: on (the start) a Ctrl-C or Ctrl-Break ends the program; 0
// turns it off for the rest of the run, so both have no effect. Returns the
// previous setting (1 on, 0 off).
int breakchk(int on);

// Display set-up: selects the BIOS text video mode videoMode (2, 3 or 7; -1
// keeps the current one) and clears the screen. The other arguments are
// display options, where -1 keeps the current setting; this kit has none of
// them. Returns 0.
int setdwlib(int display, int videoMode, int lines, int adapter);

// Closes the window system (restores the terminal) and ends the program
// through the single exit path with status.
[[noreturn]] void vexit(int status);

} // namespace kit
