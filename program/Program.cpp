/*
 * Starts the station, runs either one command or the interactive command loop, and ends the
 * process. RunProgrammer calls Initialise, whose steps hand their results to CheckError; a fatal
 * result goes from there to ExitProgrammer and does not come back. After that, CommandProcessing
 * sends a command number to PagerAccess or to a row of the operations table. OperatingMode decides
 * how messages appear and whether the windows are started, and DOSReturnCode carries the exit
 * status gathered on the way.
 */
#include "program/Program.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "comms/Hardware.h"
#include "comms/PagerAccess.h"
#include "comms/PagerOperations.h"
#include "comms/SerialPort.h"
#include "core/CommandLine.h"
#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/FileAccess.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "database/Database.h"
#include "dataset/DataSet.h"
#include "files/ActivityLog.h"
#include "files/DataFiles.h"
#include "files/Printing.h"
#include "platform/bios/Console.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/CriticalError.h"
#include "platform/dos/DosMemory.h"
#include "platform/dos/ProgramExit.h"
#include "platform/host/Settings.h"
#include "platform/host/StationLock.h"
#include "platform/host/StopSignals.h"
#include "platform/kit/Kit.h"
#include "program/StationHooks.h"
#include "ui/Interface.h"
#include "ui/StartupScreen.h"

namespace {

// Interrupt 05h is the PC BIOS print-screen vector. InitialiseSubsystems puts a trap on it and
// ExitProgrammer restores the saved handler.
constexpr int kPrintScreenVector = 0x05;

void WaitForSpace()
{
    while (bios::bioskey(0) != KEY_SPACE) {
    }
}

// Composes a database message with its arguments into a buffer.
template <size_t N>
int ComposeMessage(char (&out)[N], int message, std::initializer_list<FormatArg> args = {})
{
    const char* text;
    int result = GetTextString(message, &text);
    FormatText(out, text, args);
    return result;
}

void PrintMessage(int message, std::initializer_list<FormatArg> args = {})
{
    char text[kAlertTextSize];
    ComposeMessage(text, message, args);
    bios::cputs(text);
}

// A product name of the command line that names no product type: message 17 on
// the next free start-up line, and product type 0.
void FindProduct()
{
    for (int type = 0; type < kProductTypeCount; ++type)
        if (std::strcmp(CurrentProductName, ProductTypeDatabase[type].ProductName) == 0) {
            CurrentProductType = type;
            return;
        }
    bios::gotoxy(1, StartupFreeLine++);
    PrintMessage(MSG_PRODUCT_NOT_IN_DATABASE, {CurrentProductName});
    CurrentProductType = 0;
}

bool RunsOnItsOwn(int command)
{
    const CommandEntry* entry = FindCommand(command);
    return entry && entry->runsOnItsOwn;
}

// The operations of the commands of the table that are not pager commands.
struct StationOperation {
    int command;
    int (*run)();
};
// The lambdas capture nothing, so they convert to plain function pointers and can fix the data set
// for an operation that takes one.
constexpr StationOperation kStationOperations[] = {
    {CMD_PRINT_READ_ONLY, [] { return DataOutputPrinter(READ_ONLY_DATA_SET); }},
    {CMD_PRINT_READ_WRITE, [] { return DataOutputPrinter(READ_WRITE_DATA_SET); }},
    {CMD_PRINT_SCREEN, PrintScreen},
    {CMD_READ_FILE, ReadFileInteractive},
    {CMD_WRITE_READ_ONLY_FILE, [] { return WriteFileInteractive(READ_ONLY_DATA_SET); }},
    {CMD_WRITE_READ_WRITE_FILE, [] { return WriteFileInteractive(READ_WRITE_DATA_SET); }},
    {CMD_SHOW_LOG, LogFileDisplay},
    {CMD_SHOW_ARCHIVE, ArchiveFileDisplay},
};

static_assert(BindsCommands(kStationOperations, false), "every command of the table that is no pager command, once");

// Prints why the windows did not start and gives the result that CheckError then acts on.
// InitialiseSubsystems calls it for negative results only.
int UserInterfaceFailure(int result)
{
    if (result == RESULT_UNKNOWN_MESSAGE) {
        PrintMessage(MSG_MISSING_TEXT);
        return RESULT_UNKNOWN_MESSAGE;
    }
    if (result == RESULT_UI_NOT_STARTED) {
        PrintMessage(MSG_WINDOWS_NOT_STARTED);
        return RESULT_UI_NOT_STARTED;
    }
    if (result == RESULT_NOTHING_TO_SHOW) {
        PrintMessage(MSG_NO_PAGE_FOR_GROUP);
        return RESULT_UI_NOT_STARTED;
    }
    // The kit's own errors lie below the base. The message shows the distance, so base minus 3
    // prints as -3, and all of them return as the base itself.
    if (IsError(result) && result < RESULT_KIT_ERROR_BASE) {
        PrintMessage(MSG_WINDOW_SYSTEM_ERROR, {result - RESULT_KIT_ERROR_BASE});
        return RESULT_KIT_ERROR_BASE;
    }
    PrintMessage(MSG_UI_NOT_STARTED, {0});
    RecordExitCode(INTERNAL_FAILURE);
    return result;
}

// A second station started on a running station home says so and ends
// (26: the station's files are another's to use now).
int TakeStationHome()
{
    const host::StationLock lock = host::LockStationHome();
    if (lock.taken)
        return 0;
    const std::string holder = lock.holder > 0 ? " (process " + std::to_string(lock.holder) + ")" : "";
    const std::string text = "Error - A station is running in " + host::ProgramDirectory() + holder +
                             "; one station home runs one station at a time. Unable to continue\n";
    if (OperatingMode == COMMAND_MODE)
        std::fputs(("vxntool: " + text).c_str(), stderr);
    else
        bios::cputs(text.c_str());
    // CheckError exits with DOSReturnCode and not with the result, so the cause is recorded here.
    RecordExitCode(FILE_IO_ERROR);
    return RESULT_REPORTED;
}

} // namespace

int Initialise(int argc, char** argv)
{
    ScanCommandLine(argc, argv);
    host::InstallStopSignals(); // a request to stop waits for a pager command to end
    CheckError(TakeStationHome());
    CheckError(LoadConfigurationDataFile());
    // The user group comes from the configuration just loaded. For these two groups a command on
    // the command line is not run; the station starts interactively and InitErrors keeps the fact.
    if (ProgrammerCommand != 0 && (UserGroup == POS || UserGroup == SERVICING)) {
        OperatingMode = INTERACTIVE_MODE;
        InitErrors |= INIT_COMMAND_LINE_REJECTED;
    }
    // The mode is final only after the check above, so the table is chosen here and not earlier.
    FillInHooks(OperatingMode);
    if (OperatingMode == COMMAND_MODE)
        bios::KeepTerminalUntouched(); // command mode shows no screen
    CheckError(VerifyFiles());
    CheckError(InitialiseHardware());
    CheckError(InitialiseSubsystems());
    return 0;
}

// Returns for success and warnings; any other negative result ends the program. Interactive mode
// first waits for SPACE so that the operator can read the message.
void CheckError(int result)
{
    if (IsWarning(result)) {
        if (OperatingMode == COMMAND_MODE)
            RecordExitCode(SUCCESSFUL_BUT_WARNINGS_ISSUED);
        return;
    }
    if (result >= 0)
        return;
    if (OperatingMode == INTERACTIVE_MODE) {
        // Before the database is loaded the literal prompt is used, and the
        // failed lookup must not record exit code 30 over the real cause.
        const char* text;
        if (!ConfigurableText || GetTextString(MSG_PRESS_SPACE_TO_EXIT, &text) != 0)
            text = "\nPress SPACE to exit the program\n";
        bios::cputs(text);
        bios::KeepScreenTextAtExit(); // why the station did not start stays readable
        WaitForSpace();
    }
    ExitProgrammer(DOSReturnCode);
}

int InitialiseSubsystems()
{
    kit::breakchk(0);
    dos::_harderr(CriticalErrorHandler);
    // The old vector is saved before it is replaced; ExitProgrammer takes a non-null value as the
    // sign that there is something to put back.
    OldPrintscrHandler = pc::_dos_getvect(kPrintScreenVector);
    pc::_dos_setvect(kPrintScreenVector, PrintScreenTrap);

    if (InitialiseDatabase() < 0) {
        if (OperatingMode != COMMAND_MODE)
            bios::cputs("Error - Unable to read database file\n");
        return RESULT_DATABASE_NOT_READ;
    }

    if (!AllocateDataSets()) {
        if (OperatingMode == INTERACTIVE_MODE)
            PrintMessage(MSG_DATABASE_OUT_OF_MEMORY);
        SetReturnCode(INTERNAL_FAILURE);
        ExitProgrammer(INTERNAL_FAILURE);
    }

    // Needs the database read above, and must come before the data sets are initialised, since
    // both take the product type found here.
    FindProduct();

    InitialiseDataSetInfo();
    CurrentDataSet = READ_WRITE_DATA_SET;
    InitialiseDataSet(READ_ONLY_DATA_SET, CurrentProductType);
    InitialiseDataSet(READ_WRITE_DATA_SET, CurrentProductType);

    if (OperatingMode == COMMAND_MODE) {
        KeepaliveActive = 0;
        return 0;
    }
    KeepaliveActive = 1;
    char text[kAlertTextSize];
    ComposeMessage(text, MSG_PRESS_SPACE_TO_CONTINUE);
    // Centres the prompt around column 40: 30 characters start at column 40 - 15 = 25. The halving
    // rounds down, so 31 characters also start at 25.
    bios::gotoxy(40 - static_cast<int>(std::strlen(text)) / 2, 19);
    bios::cputs(text);
    WaitForSpace();
    bios::setcursortype(bios::Cursor::Normal);
    int result = InitialiseUserInterface();
    return result >= 0 ? 0 : UserInterfaceFailure(result);
}

int CommandProcessing(int command)
{
    if (const CommandEntry* entry = FindCommand(command); entry && entry->pagerCommand)
        return PagerAccess(command);
    if (const StationOperation* operation = RowOf(kStationOperations, command))
        return operation->run();
    RecordExitCode(INTERNAL_FAILURE);
    return RESULT_UNKNOWN_COMMAND;
}

void ExitProgrammer(int status)
{
    DiagnoseExit(status);
    // A null old handler means there is nothing to restore, so an exit during start-up undoes just
    // what was installed.
    if (OldSerialPortHandler)
        ReleaseSerialPortHandler();
    if (OldPrintscrHandler)
        pc::_dos_setvect(kPrintScreenVector, OldPrintscrHandler);
    // The kit's exit is used only once its windows are up; command mode and a failed start go
    // straight to dos::exit.
    if (OperatingMode == INTERACTIVE_MODE && UserInterfaceInitialised)
        kit::vexit(status);
    dos::exit(status);
}

void RunProgrammer(int argc, char** argv)
{
    bios::SetEndOfInputStatus(DOSReturnCode);
    if (Initialise(argc, argv) < 0)
        ExitProgrammer(DOSReturnCode);
    if (OperatingMode == COMMAND_MODE) {
        CommandProcessing(ProgrammerCommand);
        ExitProgrammer(DOSReturnCode);
    }
    for (;;) {
        int command = GetCommand();
        // A negative value from GetCommand and CMD_EXIT skip the dispatch and become the result,
        // so the tests below handle them like a command's outcome.
        int rc = command >= 0 && command != CMD_EXIT ? CommandProcessing(command) : command;
        if (RunsOnItsOwn(command))
            bios::DiscardTypeAhead(); // keys typed meanwhile are not meant for the screen after it
        // A warning is reported and the loop goes on. A result below RESULT_REPORTED is reported
        // and ends it, while RESULT_REPORTED itself gets no second message and leads back to
        // GetCommand.
        if (IsWarning(rc)) {
            ComposeMessage(AlertText, MSG_OPERATION_WARNING, {rc});
            ReportWarningString(AlertText, 0);
        } else if (rc < RESULT_REPORTED) {
            ComposeMessage(AlertText, MSG_OPERATION_FAILED, {rc});
            ReportErrorString(AlertText, 0);
            break;
        } else if (rc == CMD_EXIT) {
            break;
        }
    }
    ExitProgrammer(DOSReturnCode);
}
