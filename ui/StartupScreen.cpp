#include "ui/StartupScreen.h"

#include <cstring>

#include "core/Configuration.h"
#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/Station.h"
#include "core/Reporting.h"
#include "database/Database.h"
#include "platform/bios/Console.h"

int StartupFreeLine = 2;

namespace {

constexpr const char* kProgramVersion = "2.21";
constexpr uint8_t kStartupAttribute = 0x70;
constexpr int kCommandRejectedMessage = 31;
constexpr int kNoSerialPortMessage = 32;
constexpr int kFirstProblemMessage = 33; // bit 0001h; one message per bit up to 0080h
constexpr int kPortNotFittedMessage = 36;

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
    case POS: return 15;
    case SERVICING: return 14;
    case MANUFACTURING: return 13;
    case DEVELOPMENT: return 12;
    default: return -1;
    }
}

void PrintStartupProblems()
{
    for (int bit = 0; bit < 8; ++bit) {
        if (!(InitErrors & (1 << bit)))
            continue;
        const int message = kFirstProblemMessage + bit;
        char line[kAlertTextSize];
        if (message == kPortNotFittedMessage)
            Compose(line, message, {ComPort + 1});
        else
            Compose(line, message);
        bios::gotoxy(1, StartupFreeLine++);
        bios::cputs(line);
    }
}

} // namespace

void DisplayStartupScreen(int version)
{
    if (InitErrors & INIT_COMMAND_LINE_REJECTED) {
        PrintLine(kCommandRejectedMessage);
        Hooks.ExitProgrammer(CMD_LINE_ERROR);
    }
    if (OperatingMode == COMMAND_MODE)
        return;
    if (InitErrors & INIT_NO_SERIAL_PORT) {
        PrintLine(kNoSerialPortMessage);
        RecordExitCode(OPTICAL_IF_NOT_FOUND);
        Hooks.CheckError(RESULT_NO_SERIAL_PORT);
    }

    bios::setcursortype(bios::Cursor::Off);
    bios::textattr(kStartupAttribute);
    bios::clrscr();
    PrintCentred(7, 3);
    PrintCentred(10, 4);
    PrintCentred(13, 5);
    PrintCentred(15, 6, {kProgramVersion});
    PrintCentred(16, 7, {version});
    const int group = UserGroupMessage(UserGroup);
    if (group >= 0)
        PrintCentred(17, group);
    PrintCentred(23, 10);
    PrintCentred(24, 11);
    PrintStartupProblems();
}
