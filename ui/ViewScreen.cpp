// The view screen: the page drawn, then its own keys read with the cursor off.
#include "comms/Link.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "platform/bios/KeyCodes.h"
#include "ui/HelpWindow.h"
#include "ui/Interface.h"
#include "ui/PageFields.h"
#include "ui/PageNavigation.h"

namespace {

// The keys that leave the view screen for a command, with the cursor back on.
bool CommandKey(int key)
{
    switch (key) {
    case KEY_F5:
    case KEY_F7:
    case KEY_F9:
    case KEY_SHIFT_F2:
    case KEY_SHIFT_F5:
    case KEY_SHIFT_F7:
    case KEY_SHIFT_F9:
    case KEY_ALT_F8:
    case KEY_CTRL_PRTSC: return true;
    default: return false;
    }
}

} // namespace

int ViewScreen()
{
    int result = KeepPageToShow(false);
    if (result <= 0)
        return result == 0 ? RESULT_NOTHING_TO_SHOW : result;
    kit::TRANSACTION t = nullptr;
    result = BuildViewPage(&t, CurrViewPage);
    if (result == 0)
        return RESULT_NOTHING_TO_SHOW;
    if (result < 0)
        return result;
    PrintScreenFlag = 0;
    result = DisplayPrompts(pViewPrompt);
    if (result >= 0)
        result = KitResult(kit::vtop(MainWindow));
    if (result < 0)
        return DiscardPage(t, result);
    kit::pcuroff();
    // No field can be entered: the read only draws the page.
    result = KitResult(kit::vread(t, MainWindow, 1));
    FreePageLists();
    if (result < 0)
        return result;
    for (;;) {
        const int key = kit::vgetkey(Keepalive);
        if (key == KEY_F10 || key == KEY_PAGE_UP || key == KEY_PAGE_DOWN)
            return key;
        if (key == KEY_ESCAPE) {
            result = KitResult(kit::vclear(MainWindow));
            kit::pcuron();
            return result < 0 ? result : key;
        }
        if (key == KEY_F1) {
            result = HelpRoutine(nullptr);
            if (result < 0)
                return result;
        }
        if (CommandKey(key)) {
            kit::pcuron();
            return key;
        }
    }
}
