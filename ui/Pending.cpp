// Placeholders until the window interface exists. The dialogs are shown as
// plain console text and answered with Enter or Esc, so the reporting paths
// work (and are tested) before the windows arrive.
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
#include "ui/Interface.h"
#include "ui/LogWindow.h"
#include "ui/PortDialog.h"
#include "ui/StatusLine.h"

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

char StatusLineBuffer[kStatusLineBufferSize];

int ClearStatus() { return 0; }

int DisplayStatus(const char*) { return OperatingMode == COMMAND_MODE ? RESULT_NOT_IN_COMMAND_MODE : 0; }

int ReportPagerReadStatus()
{
    constexpr int kTestModeMessage = 115, kReadMessage = 124;
    constexpr int kTestModeItem = 105, kFactoryTestItem = 183;
    uint32_t testMode = 0, factoryTest = 0;
    GetDataItemWord(kTestModeItem, READ_ONLY_DATA_SET, &testMode);
    GetDataItemWord(kFactoryTestItem, READ_ONLY_DATA_SET, &factoryTest);
    const char* text;
    int result = GetTextString((testMode & 0xFFFF) == 1 || (factoryTest & 0xFFFF) == 1 ? kTestModeMessage : kReadMessage, &text);
    if (result < 0)
        return result;
    CopyText(StatusLineBuffer, text);
    result = ClearStatus();
    return result < 0 ? result : DisplayStatus(StatusLineBuffer);
}
int ReportFileReadStatus() { return RESULT_NOT_IN_COMMAND_MODE; }

// The log window as plain console text: the window's interior starts at
// screen row 3, column 3 (1-based), and 78 of its 138 columns are shown.
namespace {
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
