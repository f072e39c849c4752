/*
 * Builds a dialog in stages, each run only while the earlier ones succeeded, so the first failure
 * is what comes back. OpenEntryDialog and SetUpEntryField turn kit error numbers into negative
 * results through KitResult, while OpenFramedWindow hands them back raw. A failure frees nothing
 * here: handles are passed out as they are made, and CloseEntryDialog releases those that exist.
 */
#include "ui/DialogWindow.h"

#include <initializer_list>

#include "comms/Link.h"
#include "platform/kit/KitErrors.h"
#include "ui/HelpWindow.h"
#include "ui/Interface.h"

int OpenFramedWindow(int rows, int columns, int entry, const char* title, int row, int column, kit::WINDOWPTR* window,
                     int visibleColumns)
{
    // Stored before any later step can fail, so the caller can delete a half-built window.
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

int OpenEntryDialog(int rows, int columns, int entry, const char* title, int row, int column, kit::WINDOWPTR* window,
                    kit::TRANSACTION* t)
{
    *t = nullptr;
    // Sets *window on every path, null included, so CloseEntryDialog can test it even after a
    // failure.
    int result = KitResult(OpenFramedWindow(rows, columns, entry, title, row, column, window));
    if (result >= 0)
        result = KitResult(kit::vshow(*window));
    if (result >= 0) {
        *t = kit::vpreload(1, 0);
        if (!*t)
            result = KitHandleResult(*t);
    }
    return result;
}

void CloseEntryDialog(kit::TRANSACTION t, kit::WINDOWPTR window)
{
    if (t)
        kit::vfree(t);
    if (window)
        kit::vdelete(window);
}

int SetUpEntryField(kit::TRANSACTION t, kit::KeyRoutine filter)
{
    int result = 0;
    // The loop runs on after a failure, but the test skips the remaining slots and keeps the first
    // error.
    for (int slot : {kit::SLOT_CONTENT_OTHER, kit::SLOT_CONTENT_CURRENT, kit::SLOT_CONTENT_EDITING})
        if (result >= 0)
            result = KitResult(kit::vdefslot(t, slot, COLOUR_CONTENT));
    if (result >= 0)
        result = KitResult(kit::defidle(t, Keepalive));
    if (result >= 0)
        result = KitResult(kit::dethelp(t, HelpRoutine));
    if (result >= 0)
        result = KitResult(kit::detrpkey(t, filter));
    return result;
}
