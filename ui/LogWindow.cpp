// The log window: 138 columns of log lines seen 78 at a time, in two halves
// (Home and End), one page of 17 lines at a time for the log display.
#include <cstring>

#include "comms/Link.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/bios/KeyCodes.h"
#include "platform/kit/Keys.h"
#include "platform/kit/KitErrors.h"
#include "ui/DialogWindow.h"
#include "ui/HelpWindow.h"
#include "ui/Interface.h"
#include "ui/LogWindow.h"

kit::WINDOWPTR LogWindow = nullptr;

namespace {

constexpr int kLogRows = 21, kLogVisibleColumns = 78, kLogRow = 1, kLogColumn = 1;
constexpr int kRightHalfColumn = 60;
// Title, two headings and the double line take rows 0 to 3; 4 plus the 17 lines of a page fills
// the 21 rows.
constexpr int kFirstLineRow = 4;
constexpr unsigned char kDoubleLine = 0xCD;

int LogColumn = 0; // first visible column: 0 or kRightHalfColumn

int WriteHeadings(kit::WINDOWPTR w, const char* name)
{
    const char *title, *heading, *secondHeading;
    if (GetTextString(MSG_LOG_TITLE, &title) != 0 || GetTextString(MSG_LOG_HEADING, &heading) != 0 ||
        GetTextString(MSG_LOG_ORDER_HEADING, &secondHeading) != 0)
        return RESULT_UNKNOWN_MESSAGE;
    char line[kLogLineLength + 1];
    FormatText(line, title, {name});
    int result = KitResult(kit::vputsat(w, 0, 0, line));
    if (result >= 0)
        result = KitResult(kit::vputsat(w, 1, 0, heading));
    if (result >= 0)
        result = KitResult(kit::vputsat(w, 2, 0, secondHeading));
    std::memset(line, kDoubleLine, kLogLineLength);
    line[kLogLineLength] = '\0';
    return result < 0 ? result : KitResult(kit::vputsat(w, 3, 0, line));
}

// The lines on rows 4 to 20; the first null or empty line erases the rest.
int WriteLines(char** lines)
{
    for (int i = 0; i < kLogPageLines; ++i) {
        const int row = kFirstLineRow + i;
        if (!lines[i] || lines[i][0] == '\0')
            return KitResult(kit::veraeow(LogWindow, row, 0));
        // Erasing first removes the tail of a longer line left by the previous page.
        int result = KitResult(kit::veraeol(LogWindow, row, 0));
        if (result >= 0)
            result = KitResult(kit::vputsat(LogWindow, row, 0, lines[i]));
        if (result < 0)
            return result;
    }
    return 0;
}

// Column and pointer are reset with the window: DisplayLogPage tests LogWindow for null, and the
// next log starts in its left half.
void DeleteLogWindow()
{
    LogColumn = 0;
    kit::vdelete(LogWindow);
    LogWindow = nullptr;
}

// Puts back the legend that DisplayPrompts saved when CreateLogWindow opened the window.
int CloseLogWindow()
{
    DeleteLogWindow();
    return RestorePrompts();
}

} // namespace

int CreateLogWindow(const char* name)
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    kit::WINDOWPTR w;
    int result = KitResult(
        OpenFramedWindow(kLogRows, kLogLineLength, COLOUR_LOG, MainTitle, kLogRow, kLogColumn, &w, kLogVisibleColumns));
    if (result >= 0)
        result = WriteHeadings(w, name);
    if (result >= 0)
        result = KitResult(kit::vshow(w));
    if (result < 0) {
        if (w)
            kit::vdelete(w);
        return result;
    }
    LogWindow = w;
    LogColumn = 0;
    result = DisplayPrompts(pLogPrompt);
    if (result < 0)
        DeleteLogWindow();
    return result;
}

int DisplayLogPage(char** lines)
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    if (!LogWindow)
        return KitResult(kit::KIT_BAD_WINDOW);
    const bool data = lines[0] != nullptr;
    int result = data ? WriteLines(lines) : 0;
    while (result >= 0) {
        int key = kit::vgetkey(Keepalive);
        if (key == KEY_ESCAPE) {
            result = CloseLogWindow();
            return result < 0 ? result : KEY_ESCAPE;
        }
        if (key == KEY_PAGE_UP || key == KEY_PAGE_DOWN)
            return key;
        if (!data)
            continue;
        if (key == KEY_F1) {
            result = HelpRoutine(nullptr);
            if (result >= 0)
                result = KitResult(kit::vtop(LogWindow));
        } else if ((key == KEY_HOME || key == KEY_END) && LogColumn != (key == KEY_HOME ? 0 : kRightHalfColumn)) {
            LogColumn = key == KEY_HOME ? 0 : kRightHalfColumn;
            result = KitResult(kit::vloc(LogWindow, 0, LogColumn));
        }
    }
    CloseLogWindow(); // a failed page closes the window: the display ends with the error
    return result;
}
