// Selection lists.
#pragma once

#include "platform/kit/Keys.h"

namespace kit {

// Shows a framed selection list of the entries (a null-terminated array of
// texts) with its interior at screen row, column: at most maxVisible entries
// at a time, as wide as the longest entry, two columns more when there are
// more entries than fit (the scroll marks). Entries are drawn in colour entry
// entryColour, the highlighted one in highlightColour, the frame and the
// title (top left) in frameColour. Up, Down, PgUp, PgDn, Home and End move the
// highlight (the list scrolls); Enter chooses, Esc cancels; other keys are
// ignored. The window is deleted before the call returns.
// Returns the chosen entry's index, KIT_ESCAPE, or a kit error.
int listsel(int row, int column, int maxVisible, const char* const* entries, int entryColour, int highlightColour,
            const char* title, int frameColour, IdleRoutine idle);

} // namespace kit
