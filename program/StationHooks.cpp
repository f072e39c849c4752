/*
 * Holds the table of function pointers through which lower layers call up into the program and its
 * windows. Two constant tables are built at compile time, and FillInHooks copies one of them into
 * Hooks. They differ only in the window entries, which command mode replaces with stubs; exit,
 * error checking, keepalive, data files, log and pager history are the same in both.
 */
#include "program/StationHooks.h"

#include "comms/Link.h"
#include "core/ResultCodes.h"
#include "files/ActivityLog.h"
#include "files/DataFiles.h"
#include "files/PagerHistory.h"
#include "program/Program.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogs.h"
#include "ui/LogWindow.h"
#include "ui/PortDialog.h"
#include "ui/StartupScreen.h"
#include "ui/StatusLine.h"

namespace {

// What the window system's entry points give in command mode.
template <typename... Arguments>
int RefusedInCommandMode(Arguments...)
{
    // The template arguments give the stub the signature of the field it fills: <const char*, int>
    // makes a function taking those two. The values passed are ignored.
    return RESULT_NOT_IN_COMMAND_MODE;
}

// This entry returns nothing, so it cannot refuse with a code and simply does nothing.
void NoStartupScreen(int) {}

// Designated initialisers must follow the order in which StationHooks declares its fields. A new
// hook needs an entry in both tables.
constexpr StationHooks kInteractiveHooks = {
    .ExitProgrammer = ExitProgrammer,
    .CheckError = CheckError,
    .DisplayStartupScreen = DisplayStartupScreen,
    .DisplayError = DisplayError,
    .DisplayWarning = DisplayWarning,
    .SelectCOMPort = SelectCOMPort,
    .SelectFile = SelectFile,
    .GetFilename = GetFilename,
    .ClearStatus = ClearStatus,
    .DisplayStatus = DisplayStatus,
    .ReportFileReadStatus = ReportFileReadStatus,
    .ReportPagerReadStatus = ReportPagerReadStatus,
    .CreateLogWindow = CreateLogWindow,
    .DisplayLogPage = DisplayLogPage,
    .Keepalive = Keepalive,
    .ReadASCIIDataFile = ReadASCIIDataFile,
    .WriteASCIIDataFile = WriteASCIIDataFile,
    .LogData = LogData,
    .PagerHistoryKept = PagerHistoryKept,
    .KeepPagerHistory = KeepPagerHistory,
    .ClosePagerHistory = ClosePagerHistory,
    .ComparePagerHistory = ComparePagerHistory,
};

// Command mode shows no screen: the window system's entries refuse.
constexpr StationHooks kCommandModeHooks = {
    .ExitProgrammer = ExitProgrammer,
    .CheckError = CheckError,
    .DisplayStartupScreen = NoStartupScreen,
    .DisplayError = RefusedInCommandMode<const char*>,
    .DisplayWarning = RefusedInCommandMode<const char*, int>,
    .SelectCOMPort = RefusedInCommandMode<>,
    .SelectFile = RefusedInCommandMode<const char*, char**>,
    .GetFilename = RefusedInCommandMode<char*>,
    .ClearStatus = RefusedInCommandMode<>,
    .DisplayStatus = RefusedInCommandMode<const char*>,
    .ReportFileReadStatus = RefusedInCommandMode<>,
    .ReportPagerReadStatus = RefusedInCommandMode<>,
    .CreateLogWindow = RefusedInCommandMode<const char*>,
    .DisplayLogPage = RefusedInCommandMode<char**>,
    .Keepalive = Keepalive,
    .ReadASCIIDataFile = ReadASCIIDataFile,
    .WriteASCIIDataFile = WriteASCIIDataFile,
    .LogData = LogData,
    .PagerHistoryKept = PagerHistoryKept,
    .KeepPagerHistory = KeepPagerHistory,
    .ClosePagerHistory = ClosePagerHistory,
    .ComparePagerHistory = ComparePagerHistory,
};

} // namespace

// The program starts in interactive mode.
StationHooks Hooks = kInteractiveHooks;

// The whole table is replaced by value, and a mode other than COMMAND_MODE gets the interactive
// one.
void FillInHooks(int mode) { Hooks = mode == COMMAND_MODE ? kCommandModeHooks : kInteractiveHooks; }
