#include "platform/bios/Console.h"
#include "platform/kit/KitState.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Window.h"

#include <algorithm>
#include <new>

namespace kit {
namespace {

int Margin(const Window* w) { return w->frameSet ? 1 : 0; }

// Whether the visible part, with its frame, lies on the screen at row, column.
bool FitsAt(const Window* w, int row, int column)
{
    // A frame takes one more cell on each side. A framed 23 x 78 part fits only at 1, 1: 1 - 1 =
    // 0, 1 + 23 + 1 = 25 and 1 + 78 + 1 = 80.
    int margin = Margin(w);
    return row - margin >= 0 && column - margin >= 0 && row + w->visibleRows + margin <= bios::kScreenRows &&
           column + w->visibleColumns + margin <= bios::kScreenColumns;
}

// Changes what the window covers on the screen: change() runs between
// drawing the old area and the new one.
template <typename Change>
void Redrawn(Window* w, Change change)
{
    Window before = Window();
    before.row = w->row;
    before.column = w->column;
    before.visibleRows = w->visibleRows;
    before.visibleColumns = w->visibleColumns;
    before.frameSet = w->frameSet;
    change();
    if (w->visible) {
        ComposeWindowArea(&before);
        ComposeWindowArea(w);
    }
}

} // namespace

// The entries are plain pointers, so erasing one does not free its window; vdelete does both.
std::vector<Window*>& WindowStack()
{
    static std::vector<Window*> stack;
    return stack;
}

bool IsWindow(WINDOWPTR w)
{
    // Only addresses are compared and w is not followed, so a pointer to a freed window may be
    // passed in.
    const std::vector<Window*>& stack = WindowStack();
    return w && std::find(stack.begin(), stack.end(), w) != stack.end();
}

WINDOWPTR vcreat(int rows, int columns, int entry, int visible)
{
    // The -1 values are replaced before the size check, which would refuse them as below 1.
    if (rows == -1)
        rows = bios::kScreenRows;
    if (columns == -1)
        columns = bios::kScreenColumns;
    if (rows < 1 || rows > kMaxWindowRows || columns < 1 || columns > kMaxWindowColumns)
        return FailNull<Window>(KIT_BAD_SIZE);
    if (!ValidEntry(entry))
        return FailNull<Window>(KIT_BAD_ARGUMENT);
    Window* w = new (std::nothrow) Window;
    // Neither allocation throws. If the second fails, the Window exists without cells and is
    // deleted below; if the first fails, that delete gets null and does nothing.
    if (w)
        w->cells.reset(new (std::nothrow) KitCell[size_t(rows) * size_t(columns)]);
    if (!w || !w->cells) {
        delete w;
        return FailNull<Window>(KIT_NO_MEMORY);
    }
    w->rows = rows;
    w->columns = columns;
    w->entry = entry;
    // A 100 x 200 window starts out showing 25 x 80 of its cells.
    w->visibleRows = std::min(rows, bios::kScreenRows);
    w->visibleColumns = std::min(columns, bios::kScreenColumns);
    for (int i = 0; i < rows * columns; ++i)
        w->cells[size_t(i)] = KitCell{' ', uint8_t(entry)};
    WindowStack().push_back(w);
    // Only the value 1 shows the window; 2 or -1 leaves it hidden.
    if (visible == 1) {
        w->visible = true;
        ComposeWindowArea(w);
    }
    return w;
}

int vdelete(WINDOWPTR w)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    std::vector<Window*>& stack = WindowStack();
    stack.erase(std::find(stack.begin(), stack.end(), w));
    if (w->visible)
        ComposeWindowArea(w); // w is off the stack: what it covered comes back
    // Freed last, because ComposeWindowArea above is still given w.
    delete w;
    return KIT_OK;
}

int vautofrm(WINDOWPTR w, int frameSet, int entry)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    if ((frameSet != SINGLE_FRAME && frameSet != DOUBLE_FRAME) || !ValidEntry(entry))
        return Fail(KIT_BAD_ARGUMENT);
    Redrawn(w, [&] {
        w->frameSet = frameSet;
        w->frameEntry = entry;
    });
    return KIT_OK;
}

int vmtitle(WINDOWPTR w, const char* text, int line, int end, int entry)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    if (!text || (line != TITLE_TOP && line != TITLE_BOTTOM) || (end != TITLE_LEFT && end != TITLE_RIGHT) ||
        !ValidEntry(entry))
        return Fail(KIT_BAD_ARGUMENT);
    Title& title = w->titles[line - 1][end];
    title.text.assign(text, std::min<size_t>(std::char_traits<char>::length(text), size_t(kMaxWindowColumns)));
    title.entry = entry;
    // Without a frame there is no line to draw the title on; vautofrm composes the area when the
    // frame comes.
    if (w->visible && w->frameSet)
        ComposeWindowArea(w);
    return KIT_OK;
}

int vlocate(WINDOWPTR w, int row, int column)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    if (!FitsAt(w, row, column))
        return Fail(KIT_BAD_POSITION);
    Redrawn(w, [&] {
        w->row = row;
        w->column = column;
    });
    return KIT_OK;
}

int vshow(WINDOWPTR w)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    if (!w->visible) {
        w->visible = true;
        ComposeWindowArea(w);
    }
    return KIT_OK;
}

int vtop(WINDOWPTR w)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    std::vector<Window*>& stack = WindowStack();
    // The other windows keep their order: A, B, C becomes B, C, A after vtop(A).
    stack.erase(std::find(stack.begin(), stack.end(), w));
    stack.push_back(w);
    if (w->visible)
        ComposeWindowArea(w);
    return KIT_OK;
}

int vwind(WINDOWPTR w, int visibleRows, int visibleColumns, int firstRow, int firstColumn)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    if (visibleRows < 1 || visibleRows > std::min(w->rows, bios::kScreenRows) || visibleColumns < 1 ||
        visibleColumns > std::min(w->columns, bios::kScreenColumns))
        return Fail(KIT_BAD_SIZE);
    if (firstRow < 0 || firstColumn < 0 || firstRow + visibleRows > w->rows ||
        firstColumn + visibleColumns > w->columns)
        return Fail(KIT_BAD_POSITION);
    Redrawn(w, [&] {
        w->visibleRows = visibleRows;
        w->visibleColumns = visibleColumns;
        w->firstRow = firstRow;
        w->firstColumn = firstColumn;
    });
    return KIT_OK;
}

int vloc(WINDOWPTR w, int firstRow, int firstColumn)
{
    if (!IsWindow(w))
        return Fail(KIT_BAD_WINDOW);
    // The size passed on is the present one, so the offsets get the same checks and redraw as in
    // vwind.
    return vwind(w, w->visibleRows, w->visibleColumns, firstRow, firstColumn);
}

int vrows(WINDOWPTR w) { return IsWindow(w) ? w->rows : Fail(KIT_BAD_WINDOW); }
int vcolumns(WINDOWPTR w) { return IsWindow(w) ? w->columns : Fail(KIT_BAD_WINDOW); }

} // namespace kit
