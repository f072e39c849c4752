#include "ui/StartupScreen.h"

#include <cstring>
#include <string>

#include "comms/Hardware.h"
#include "core/Configuration.h"
#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/bios/Console.h"
#include "platform/bios/EscapeDelay.h"

int StartupFreeLine = 2;

namespace {

constexpr const char* kProgramVersion = "2.21";
constexpr uint8_t kStartupAttribute = 0x70;

void Compose(char (&line)[kAlertTextSize], int message, std::initializer_list<FormatArg> args = {})
{
    const char* text;
    GetTextString(message, &text);
    FormatText(line, text, args);
}

void PrintLine(int message)
{
    char line[kAlertTextSize];
    Compose(line, message);
    bios::cputs(line);
    bios::cputs("\n");
}

void PrintCentred(int row, const char* text)
{
    // Columns are 1-based: a 20-character text starts at column 30. One of 80 characters would
    // give 0, so the column is held at 1.
    const int column = 40 - static_cast<int>(std::strlen(text)) / 2;
    bios::gotoxy(column < 1 ? 1 : column, row);
    bios::cputs(text);
}

void PrintCentred(int row, int message, std::initializer_list<FormatArg> args = {})
{
    char line[kAlertTextSize];
    Compose(line, message, args);
    PrintCentred(row, line);
}

int UserGroupMessage(int group)
{
    switch (group) {
    case POS: return MSG_GROUP_POS;
    case SERVICING: return MSG_GROUP_SERVICING;
    case MANUFACTURING: return MSG_GROUP_MANUFACTURING;
    case DEVELOPMENT: return MSG_GROUP_DEVELOPMENT;
    default: return -1;
    }
}

void PrintStartupProblems()
{
    for (int bit = 0; bit < 8; ++bit) {
        if (!(InitErrors & (1 << bit)))
            continue;
        const int message = MSG_SERIAL_LINE_FAULT + bit; // one message per bit from 0001h to 0080h
        char line[kAlertTextSize];
        if (message == MSG_PORT_NOT_FITTED)
            Compose(line, message, {ComPort + 1});
        else
            Compose(line, message);
        bios::gotoxy(1, StartupFreeLine++);
        bios::cputs(line);
    }
    const std::string failure = LineFailure(ComPort); // on as many rows as it takes
    if (!failure.empty()) {
        bios::gotoxy(1, StartupFreeLine);
        bios::cputs(failure.c_str());
        StartupFreeLine += (static_cast<int>(failure.size()) + bios::kScreenColumns - 1) / bios::kScreenColumns;
    }
    const std::string escapeDelay = bios::EscapeDelayNotice(); // a terminal multiplexer's, too long for the keys
    if (!escapeDelay.empty()) {
        bios::gotoxy(1, StartupFreeLine++);
        bios::cputs(escapeDelay.c_str());
    }
}

} // namespace

void DisplayStartupScreen(int version)
{
    if (InitErrors & INIT_COMMAND_LINE_REJECTED) {
        PrintLine(MSG_COMMAND_LINE_REFUSED);
        Hooks.ExitProgrammer(CMD_LINE_ERROR);
    }
    if (OperatingMode == COMMAND_MODE)
        return;
    if (InitErrors & INIT_NO_SERIAL_PORT) {
        PrintLine(MSG_NO_SERIAL_PORT);
        RecordExitCode(OPTICAL_IF_NOT_FOUND);
        Hooks.CheckError(RESULT_NO_SERIAL_PORT);
    }

    bios::setcursortype(bios::Cursor::Off);
    bios::textattr(kStartupAttribute);
    bios::clrscr();
    PrintCentred(7, MSG_STARTUP_TITLE);
    PrintCentred(10, MSG_STARTUP_SUBTITLE);
    PrintCentred(13, MSG_DATABASE_LOADED);
    PrintCentred(15, MSG_PROGRAMMER_VERSION, {kProgramVersion});
    PrintCentred(16, MSG_DATABASE_VERSION, {version});
    const int group = UserGroupMessage(UserGroup);
    if (group >= 0)
        PrintCentred(17, group);
    PrintCentred(23, MSG_KEEP_INTERFACE_CONNECTED);
    PrintCentred(24, MSG_DO_NOT_REMOVE_PAGER);
    PrintStartupProblems();
}
