// What the terminal shows while it is too small for the text screen.
#pragma once

#include <string>
#include <vector>

namespace bios::display {

// True when a terminal of rows x columns holds the 80 x 25 screen.
bool ScreenFits(int rows, int columns);

// The notice for a terminal of rows x columns that does not hold the screen:
// its size and the size needed, in lines at most columns wide, at most rows
// lines (words wrapped, a word longer than a line cut). None when it fits.
std::vector<std::string> SizeNotice(int rows, int columns);

} // namespace bios::display
