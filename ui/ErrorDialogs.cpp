// The error and warning dialogs through which every error and warning of the
// interactive mode is shown. They never give up: when a window cannot be
// shown the text goes to the console and is still acknowledged with a key.
#include <cstdio>

#include "comms/Link.h"
#include "core/MessageNumbers.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/bios/Console.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/Keyboard.h"
#include "platform/kit/Keys.h"
#include "platform/kit/KitErrors.h"
#include "ui/DialogWindow.h"
#include "ui/Dialogs.h"
#include "ui/Interface.h"
#include "ui/StatusLine.h"

namespace {

constexpr int kDialogRows = 4, kDialogColumns = 40;
constexpr int kDialogRow = 10, kDialogColumn = 19;

// The dialog window with its titles and the text, made visible: KIT_OK or the
// kit's error; *window as OpenFramedWindow leaves it. Keys typed ahead are
// dropped: only a key pressed while the dialog is seen answers it.
int OpenDialog(int entry, const char* title, const char* hint, const char* text, kit::WINDOWPTR* window)
{
    int result = OpenFramedWindow(kDialogRows, kDialogColumns, entry, title, kDialogRow, kDialogColumn, window);
    kit::WINDOWPTR w = *window;
    if (result == kit::KIT_OK)
        result = kit::vmtitle(w, hint, kit::TITLE_BOTTOM, kit::TITLE_RIGHT, entry);
    if (result == kit::KIT_OK)
        result = kit::vwrap(w, 1, 1);
    if (result == kit::KIT_OK)
        result = kit::vputsat(w, 0, 0, text);
    if (result == kit::KIT_OK)
        result = kit::vshow(w);
    bios::DiscardTypeAhead();
    return result;
}

// A key for the dialog; a print-screen press from before is dropped, one
// during the wait arrives as 7200h and is ignored by the callers.
int DialogKey()
{
    PrintScreenFlag = 0;
    return kit::vgetkey(Keepalive);
}

// Console keys until Esc (0) or, when enter counts, Enter (1).
int ConsoleAnswer(bool enterCounts)
{
    for (;;) {
        int key = bios::bioskey(0);
        if (key == KEY_ESCAPE)
            return 0;
        if (enterCounts && key == KEY_ENTER)
            return 1;
    }
}

} // namespace

void ReportDialogFailure(const char* kind, int code, const char* text)
{
    char line[96];
    std::snprintf(line, sizeof line, "Error %d detected while trying to report %s, message is:\n", code, kind);
    bios::gotoxy(1, 1);
    bios::cputs(line);
    bios::cputs(text);
    bios::cputs("\n");
}

int DisplayError(const char* text)
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    const char *title, *hint;
    if (GetTextString(MSG_ERROR_TITLE, &title) != 0 || GetTextString(MSG_CLOSE_HINT, &hint) != 0)
        return RESULT_UNKNOWN_MESSAGE;
    kit::WINDOWPTR w;
    int result = OpenDialog(COLOUR_ERROR, title, hint, text, &w);
    if (result == kit::KIT_OK) {
        while (DialogKey() != KEY_ESCAPE) {
        }
    } else {
        ReportDialogFailure("error", result, text);
        ConsoleAnswer(false);
    }
    ClearStatus();
    if (w && (result = kit::vdelete(w)) != kit::KIT_OK) {
        ReportDialogFailure("error", result, text);
        ConsoleAnswer(false);
    }
    return 0;
}

int DisplayWarning(const char* text, int confirm)
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    const char *title, *hint;
    if (GetTextString(MSG_WARNING_TITLE, &title) != 0 ||
        GetTextString(confirm ? MSG_CONFIRM_HINT : MSG_CLOSE_HINT, &hint) != 0)
        return RESULT_UNKNOWN_MESSAGE;
    kit::WINDOWPTR w;
    int result = OpenDialog(COLOUR_WARNING, title, hint, text, &w);
    int answer = -1;
    while (result == kit::KIT_OK && answer < 0) {
        int key = DialogKey();
        if (key == KEY_ESCAPE)
            answer = 0;
        else if (key == KEY_ENTER && confirm)
            answer = 1;
    }
    if (answer == 0 && confirm)
        ClearStatus();
    if (w) {
        int deleted = kit::vdelete(w);
        if (result == kit::KIT_OK)
            result = deleted;
    }
    if (result != kit::KIT_OK) {
        ReportDialogFailure("warning", result, text);
        return ConsoleAnswer(true);
    }
    return answer;
}
