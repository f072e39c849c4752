// The vocabulary every subsystem shares: operating modes, user groups, data
// sets, commands, start-up problems and the program's shared globals.
#pragma once

#include <atomic>
#include <cstddef>

#include "core/ResultCodes.h"
#include "platform/pc/Interrupts.h"

enum OperatingModes : int { INTERACTIVE_MODE = 0, COMMAND_MODE = 1 };
enum UserGroups : int { POS = 0, SERVICING = 1, MANUFACTURING = 2, DEVELOPMENT = 3 };
enum DataSetTypes : int { READ_ONLY_DATA_SET = 0, READ_WRITE_DATA_SET = 1 };

// Commands of the command table (command-line words and GetCommand results).
enum Commands : int {
    CMD_READ = 1,
    CMD_PROGRAM = 2,
    CMD_RDVERIFY = 3,
    CMD_RESET = 4,
    CMD_PRINT_READ_ONLY = 5,
    CMD_PRINT_READ_WRITE = 6,
    CMD_PRINT_SCREEN = 7,
    CMD_READ_FILE = 8,
    CMD_WRITE_READ_ONLY_FILE = 9,
    CMD_WRITE_READ_WRITE_FILE = 10,
    CMD_PROGRAM_PROMPTS = 11,
    CMD_SHOW_LOG = 12,
    CMD_SHOW_ARCHIVE = 13,
    CMD_CHOOSE_PORT = 14,
    CMD_EXIT = 15, // ends the command loop; not a row of the table, runs nothing
};

// The operating modes a command runs in.
enum CommandModes : int {
    INTERACTIVE_ONLY = 1 << INTERACTIVE_MODE,
    COMMAND_MODE_ONLY = 1 << COMMAND_MODE,
    BOTH_MODES = INTERACTIVE_ONLY | COMMAND_MODE_ONLY,
};

struct CommandEntry {
    int command;                      // Commands
    const char* word = nullptr;       // the command-line word, when command mode takes it
    const char* secondWord = nullptr; // the one argument after the word that selects this row
    int modes = INTERACTIVE_ONLY;     // CommandModes
    bool runsOnItsOwn = true;         // goes on by itself once started; false: takes keys until Esc
    bool pagerCommand = false;        // carried out through PagerAccess, whose operations bind it
};

// The command table. The command line reads its words, the program's top
// what runs on its own and what goes to PagerAccess, and PagerAccess the
// modes; the operations are bound where they live (comms/PagerAccess.cpp,
// program/Program.cpp), each binding checked against this table as it builds.
inline constexpr CommandEntry kCommandTable[] = {
    {.command = CMD_READ, .word = "READ", .modes = BOTH_MODES, .pagerCommand = true},
    {.command = CMD_PROGRAM, .word = "PROGRAM", .modes = BOTH_MODES, .pagerCommand = true},
    {.command = CMD_RDVERIFY, .word = "RDVERIFY", .modes = COMMAND_MODE_ONLY, .pagerCommand = true},
    {.command = CMD_RESET, .word = "RESET", .modes = BOTH_MODES, .pagerCommand = true},
    {.command = CMD_PRINT_READ_ONLY},
    {.command = CMD_PRINT_READ_WRITE},
    {.command = CMD_PRINT_SCREEN},
    {.command = CMD_READ_FILE},
    {.command = CMD_WRITE_READ_ONLY_FILE},
    {.command = CMD_WRITE_READ_WRITE_FILE},
    {.command = CMD_PROGRAM_PROMPTS,
     .word = "PROGRAM",
     .secondWord = "PROMPTS",
     .modes = BOTH_MODES,
     .pagerCommand = true},
    {.command = CMD_SHOW_LOG, .runsOnItsOwn = false},
    {.command = CMD_SHOW_ARCHIVE, .runsOnItsOwn = false},
    {.command = CMD_CHOOSE_PORT, .pagerCommand = true},
};

// The row of a command number in a table keyed by `command`, or nullptr.
template <class Row, size_t N>
constexpr const Row* RowOf(const Row (&table)[N], int command)
{
    for (const Row& row : table)
        if (row.command == command)
            return &row;
    return nullptr;
}

constexpr const CommandEntry* FindCommand(int command) { return RowOf(kCommandTable, command); }

constexpr bool RunsIn(const CommandEntry& entry, int operatingMode) { return (entry.modes >> operatingMode) & 1; }

constexpr bool CommandTableIsSound()
{
    for (const CommandEntry& entry : kCommandTable) {
        if (FindCommand(entry.command) != &entry || entry.command <= 0 || entry.command == CMD_EXIT)
            return false; // a number twice, or one the loop keeps for itself
        if (entry.word && !RunsIn(entry, COMMAND_MODE))
            return false; // a word selects command mode
        if (entry.secondWord && !entry.word)
            return false;
    }
    return true;
}
static_assert(CommandTableIsSound(), "each command once, a word only for a command of command mode");

// Whether a table of operations binds, once each, the commands of the table
// that are pager commands or, with false, those that are not, and no others.
template <class Operation, size_t N>
constexpr bool BindsCommands(const Operation (&operations)[N], bool pagerCommands)
{
    for (const CommandEntry& entry : kCommandTable)
        if ((RowOf(operations, entry.command) != nullptr) != (entry.pagerCommand == pagerCommands))
            return false;
    for (const Operation& operation : operations)
        if (!FindCommand(operation.command) || RowOf(operations, operation.command) != &operation)
            return false;
    return true;
}

// Start-up problems collected in InitErrors.
enum InitErrorBits : int {
    INIT_SERIAL_LINE_ERROR = 0x0001,
    INIT_PRINTER_NOT_READY = 0x0002,
    INIT_OPTICAL_IF_NOT_FOUND = 0x0004,
    INIT_PORT_NOT_FITTED = 0x0008,
    INIT_LOG_NOT_CREATED = 0x0010,
    INIT_LOG_DIRECTORY_MISSING = 0x0020,
    INIT_INVALID_DISPLAY_MODE = 0x0040,
    INIT_INVALID_PORT_NUMBER = 0x0080,
    INIT_COMMAND_LINE_REJECTED = 0x0100,
    INIT_NO_SERIAL_PORT = 0x0200,
};

constexpr int kProductNameSize = 10; // 9 characters and the terminator
constexpr int kAlertTextSize = 166;

extern int OperatingMode;
extern int ProgrammerCommand;
extern int UserGroup;
extern int CurrentDataSet;
extern char CurrentProductName[kProductNameSize];
extern int CurrentProductType;
extern int DOSReturnCode;
extern int InitErrors;
extern volatile int CriticalErrorValue;
extern pc::InterruptHandler OldPrintscrHandler;
// Set by the print-screen trap, which may run on the terminal's reader thread.
extern std::atomic<int> PrintScreenFlag;
extern int KeepaliveActive;
extern int UserInterfaceInitialised;
extern char AlertText[kAlertTextSize];

constexpr int kStatusLineBufferSize = 53; // 52 characters and the terminator
// Where callers compose a status text before DisplayStatus.
extern char StatusLineBuffer[kStatusLineBufferSize];
