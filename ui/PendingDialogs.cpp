// Placeholders until the window interface is complete.
#include <cstdio>

#include "core/MessageFormat.h"
#include "core/Program.h"
#include "core/ResultCodes.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogs.h"
#include "ui/HelpWindow.h"
#include "ui/Interface.h"
#include "ui/LogWindow.h"
#include "ui/PortDialog.h"
#include "ui/StatusLine.h"


// The file dialogs, the port choice and the status line are not shown before
// the windows exist.
int SelectFile(const char*, char** name)
{
    *name = nullptr;
    return RESULT_NOT_IN_COMMAND_MODE;
}

int GetFilename(char* buffer)
{
    buffer[0] = '\0';
    return RESULT_NOT_IN_COMMAND_MODE;
}

int SelectCOMPort() { return RESULT_NOT_IN_COMMAND_MODE; }


// The log window as plain console text: the window's interior starts at
// screen row 3, column 3 (1-based), and 78 of its 138 columns are shown.
namespace {
constexpr int kEscape = 0x001B;
constexpr int kPageUp = 0x4900;
constexpr int kPageDown = 0x5100;
constexpr int kLogInteriorRow = 3;
constexpr int kLogInteriorColumn = 3;
constexpr int kLogFirstLineRow = 4;
constexpr int kLogVisibleColumns = 78;

void WriteLogRow(int row, const char* text)
{
    char visible[kLogVisibleColumns + 1];
    std::snprintf(visible, sizeof visible, "%-*.*s", kLogVisibleColumns, kLogVisibleColumns, text);
    bios::gotoxy(kLogInteriorColumn, kLogInteriorRow + row);
    bios::cputs(visible);
}
} // namespace

int CreateLogWindow(const char* name)
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    bios::clrscr();
    WriteLogRow(0, name);
    return 0;
}

int DisplayLogPage(char** lines)
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    if (lines[0]) {
        int i = 0;
        for (; i < kLogPageLines && lines[i] && lines[i][0] != '\0'; ++i)
            WriteLogRow(kLogFirstLineRow + i, lines[i]);
        for (; i < kLogPageLines; ++i)
            WriteLogRow(kLogFirstLineRow + i, "");
    }
    for (;;) {
        int key = bios::bioskey(0);
        if (key == kEscape || key == kPageUp || key == kPageDown)
            return key;
    }
}

// Not shown before the windows exist.
int HelpRoutine(kit::TRANSACTION) { return 0; }
int DumpEEPROM() { return 0; }
