// The vocabulary every subsystem shares: operating modes, user groups, data
// sets, commands, start-up problems and the program's shared globals.
#pragma once

#include <atomic>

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
    CMD_EXIT = 15,
};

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
