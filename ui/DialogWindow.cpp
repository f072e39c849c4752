#include "ui/DialogWindow.h"

#include "platform/kit/KitErrors.h"

int OpenFramedWindow(int rows, int columns, int entry, const char* title, int row, int column,
                     kit::WINDOWPTR* window, int visibleColumns)
{
    kit::WINDOWPTR w = kit::vcreat(rows, columns, entry, 0);
    *window = w;
    if (!w)
        return kit::vlasterr();
    int result = visibleColumns > 0 ? kit::vwind(w, rows, visibleColumns, 0, 0) : kit::KIT_OK;
    if (result == kit::KIT_OK)
        result = kit::vautofrm(w, kit::SINGLE_FRAME, entry);
    if (result == kit::KIT_OK && title)
        result = kit::vmtitle(w, title, kit::TITLE_TOP, kit::TITLE_LEFT, entry);
    if (result == kit::KIT_OK)
        result = kit::vlocate(w, row, column);
    return result;
}
