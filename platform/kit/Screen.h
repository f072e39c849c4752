// Composition of the cell screen from the window stack (internal).
#pragma once

#include "platform/kit/KitState.h"

namespace kit {

// Draws the screen rectangle (rows top to bottom, columns left to right,
// inclusive, clipped to the screen) from the stack: each cell from the topmost
// shown window that covers it with its interior or frame, else a blank in 07h.
void ComposeScreen(int top, int left, int bottom, int right);
// The screen rectangle a window covers, frame included.
void ComposeWindowArea(const Window* w);
// Draws window cells (r0..r1, c0..c1 of the window) where they are on the screen.
void ComposeWindowCells(const Window* w, int r0, int c0, int r1, int c1);
// Puts the hardware cursor on window cell (r, c) when that cell is on the screen.
void PlaceCursor(const Window* w, int r, int c);

} // namespace kit
