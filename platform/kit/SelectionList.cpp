#include "platform/bios/KeyCodes.h"
#include "platform/kit/KitState.h"
#include "platform/kit/List.h"
#include "platform/kit/Window.h"

#include <algorithm>
#include <cstring>

namespace kit {
namespace {

constexpr uint8_t kMoreAbove = 0x18; // arrow up
constexpr uint8_t kMoreBelow = 0x19; // arrow down

struct List {
    const char* const* entries;
    int count;
    int width;   // of the entries
    int visible; // rows
    int top = 0, chosen = 0;
    int entryColour, highlightColour;
};

void Draw(WINDOWPTR w, const List& list)
{
    // With 5 entries, 3 rows and top at 1, row 0 shows the up arrow and row 2 the down arrow, as 1
    // + 3 < 5. The marks are redrawn as blanks when they no longer apply.
    bool scrolls = list.count > list.visible;
    for (int row = 0; row < list.visible; ++row) {
        int index = list.top + row;
        std::string text(list.entries[index], strnlen(list.entries[index], size_t(list.width)));
        text.resize(size_t(list.width), ' ');
        PutCells(w, row, 0, text, index == list.chosen ? list.highlightColour : list.entryColour);
        if (scrolls) {
            char mark = ' ';
            if (row == 0 && list.top > 0)
                mark = char(kMoreAbove);
            else if (row == list.visible - 1 && list.top + list.visible < list.count)
                mark = char(kMoreBelow);
            PutCells(w, row, list.width, std::string(" ") + mark, list.entryColour);
        }
    }
}

// Moves the highlight to index (kept in the list) and scrolls it into view.
void Choose(List& list, int index)
{
    // Scrolls by the least needed: with 3 rows and top at 0, choosing entry 5 sets top to 3 and
    // shows entries 3 to 5.
    list.chosen = std::clamp(index, 0, list.count - 1);
    if (list.chosen < list.top)
        list.top = list.chosen;
    else if (list.chosen >= list.top + list.visible)
        list.top = list.chosen - list.visible + 1;
}

// The highlight after key, or -1 when the key does not move it.
int Moved(const List& list, int key)
{
    switch (key) {
    case KEY_UP: return list.chosen - 1;
    case KEY_DOWN: return list.chosen + 1;
    case KEY_PAGE_UP: return list.chosen - list.visible;
    case KEY_PAGE_DOWN: return list.chosen + list.visible;
    case KEY_HOME: return 0;
    case KEY_END: return list.count - 1;
    default: return -1;
    }
}

int Run(WINDOWPTR w, List& list, IdleRoutine idle)
{
    for (;;) {
        Draw(w, list);
        int key = vgetkey(idle);
        if (key == KEY_ENTER)
            return list.chosen;
        if (key == KEY_ESCAPE)
            return KIT_ESCAPE;
        int index = Moved(list, key);
        if (index != -1)
            Choose(list, std::max(index, 0));
    }
}

} // namespace

int listsel(int row, int column, int maxVisible, const char* const* entries, int entryColour, int highlightColour,
            const char* title, int frameColour, IdleRoutine idle)
{
    if (!entries || maxVisible < 1 || !ValidEntry(entryColour) || !ValidEntry(highlightColour) ||
        !ValidEntry(frameColour))
        return Fail(KIT_BAD_ARGUMENT);
    // width starts at 1 so that a list of empty strings still gets a column; count grows up to the
    // null pointer that ends the array.
    List list{entries, 0, 1, 0, 0, 0, entryColour, highlightColour};
    for (; entries[list.count]; ++list.count)
        list.width = std::max(list.width, int(strnlen(entries[list.count], size_t(kMaxWindowColumns))));
    if (list.count == 0)
        return Fail(KIT_NO_ENTRIES);
    list.visible = std::min(list.count, maxVisible);
    // A list that scrolls needs two more columns, for the blank and the arrow that Draw puts after
    // the entry.
    int columns = list.width + (list.count > list.visible ? 2 : 0);
    if (list.visible > kMaxWindowRows || columns > kMaxWindowColumns)
        return Fail(KIT_BAD_SIZE);
    WINDOWPTR w = vcreat(list.visible, columns, entryColour, 0);
    if (!w)
        return vlasterr();
    int result = vautofrm(w, SINGLE_FRAME, frameColour);
    if (result == KIT_OK && title)
        result = vmtitle(w, title, TITLE_TOP, TITLE_LEFT, frameColour);
    if (result == KIT_OK)
        result = vlocate(w, row, column);
    if (result == KIT_OK)
        result = vshow(w);
    if (result == KIT_OK)
        result = Run(w, list, idle);
    // The window belongs to this call and is deleted whatever the result, Escape and a failed step
    // above included.
    vdelete(w);
    return result;
}

} // namespace kit
