/*
 * Packs a PC attribute into one pair number and splits it again, with foregroundCount as the
 * radix, so both directions must be given the same count.
 */
#include "platform/bios/ColourPairs.h"

namespace bios::display {

TerminalColour ColourOf(uint8_t attribute, int foregroundCount)
{
    int foreground = attribute & 0x0F, background = (attribute >> 4) & 0x07;
    TerminalColour colour{0, false, false, foreground == background};
    if (colour.hidden)
        foreground = background ^ 7; // any other foreground: only the background shows
    if (foregroundCount < 16 && foreground == 8 && background == 0) {
        colour.dim = true;
        foreground = 7;
    } else if (foregroundCount < 16 && (foreground & 8)) {
        colour.bold = true;
        foreground &= 7;
    }
    // With 8 colours, 1Eh becomes bold and foreground 6 on background 1: 6 + 8 x 1 = 14.
    colour.pair = foreground + foregroundCount * background;
    return colour;
}

int ForegroundOfPair(int pair, int foregroundCount) { return pair % foregroundCount; }
int BackgroundOfPair(int pair, int foregroundCount) { return pair / foregroundCount; }

} // namespace bios::display
