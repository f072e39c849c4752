// Internal state of the window kit shared by its parts: the last error, the
// window stack and the cells the windows hold.
#pragma once

#include "platform/kit/KitErrors.h"
#include "platform/kit/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// One cell of a window: a CP437 character and the colour entry it is drawn in.
struct KitCell {
    uint8_t character;
    uint8_t entry;
};

struct Title {
    std::string text;
    int entry = 0;
};

struct Window {
    int rows = 0, columns = 0;
    int entry = 0;
    std::unique_ptr<KitCell[]> cells;
    bool visible = false;
    int row = 0, column = 0; // screen place of the interior's visible part
    int visibleRows = 0, visibleColumns = 0;
    int firstRow = 0, firstColumn = 0; // window cell shown at row, column
    int frameSet = 0;                  // 0: no frame
    int frameEntry = 0;
    Title titles[2][2]; // [TITLE_TOP or TITLE_BOTTOM - 1][TITLE_LEFT or TITLE_RIGHT]
    int cursorRow = 0, cursorColumn = 0;
    bool cursorWrap = false, wordWrap = false;

    KitCell& At(int r, int c) { return cells[size_t(r) * size_t(columns) + size_t(c)]; }
    const KitCell& At(int r, int c) const { return cells[size_t(r) * size_t(columns) + size_t(c)]; }
};

// Records error as the last error and returns it.
int Fail(int error);
// The same for calls that return a handle: null.
template <typename T>
T* FailNull(int error)
{
    Fail(error);
    return nullptr;
}

bool ValidEntry(int entry);

// The window stack, bottom first; every live window is on it, shown or not.
std::vector<Window*>& WindowStack();
bool IsWindow(WINDOWPTR w);

} // namespace kit

namespace kit {
void ResetColourTable();
// Writes text into the cells of row from column in colour entry `entry`
// (cut at the row's end) and draws them; the text cursor stays.
void PutCells(Window* w, int row, int column, const std::string& text, int entry);
} // namespace kit
