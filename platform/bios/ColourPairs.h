// PC text attributes on a terminal's colour pairs: pair foreground +
// foregroundCount x background, for 8 or 16 foreground colours (PC colour
// numbers, blue = 1, red = 4) over the 8 backgrounds.
#pragma once

#include <cstdint>

namespace bios::display {

struct TerminalColour {
    int pair;    // 1 to 8 x foregroundCount - 1; pair 0 (black on black) is never needed
    bool bold;   // a bright foreground where the terminal has only 8 colours
    bool dim;    // with 8 colours, dark grey on black: dim light grey (no pair is left for it)
    bool hidden; // foreground and background alike: the character does not show
};
TerminalColour ColourOf(uint8_t attribute, int foregroundCount);

// The PC colours of a pair (the inverse of ColourOf).
int ForegroundOfPair(int pair, int foregroundCount);
int BackgroundOfPair(int pair, int foregroundCount);

} // namespace bios::display
