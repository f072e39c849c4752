// Placeholders until the window interface exists. The dialogs are shown as
// plain console text and answered with Enter or Esc, so the reporting paths
// work (and are tested) before the windows arrive.
#include "core/ResultCodes.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "ui/Dialogs.h"
#include "ui/Interface.h"

int InitialiseUserInterface() { return RESULT_UI_NOT_STARTED; }
int GetCommand() { return RESULT_UI_NOT_STARTED; }

namespace {
constexpr int kEnter = 0x000D;
constexpr int kEscape = 0x001B;

void ShowDialogText(const char* text)
{
    bios::cputs(text);
    bios::cputs("\n");
}
} // namespace

int DisplayError(const char* text)
{
    ShowDialogText(text);
    while (bios::bioskey(0) != kEscape) {
    }
    return 0;
}

int DisplayWarning(const char* text, int confirm)
{
    ShowDialogText(text);
    for (;;) {
        int key = bios::bioskey(0);
        if (key == kEscape)
            return 0;
        if (confirm && key == kEnter)
            return 1;
    }
}
