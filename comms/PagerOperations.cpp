// The pager commands by operating mode, the port choice and the progress
// display they share.
#include "comms/PagerOperations.h"

#include <optional>

#include "comms/Hardware.h"
#include "comms/Link.h"
#include "comms/PagerGuard.h"
#include "comms/PagerStates.h"
#include "comms/PromptProgramming.h"
#include "comms/SerialPort.h"
#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/host/StopSignals.h"

namespace {

int Interactive(int command)
{
    switch (command) {
    case CMD_READ: return ReadPagerInteractive();
    case CMD_PROGRAM: return ProgramPagerInteractive();
    // Verify has no interactive form. It is refused without an exit code, while a command unknown
    // to both modes records INTERNAL_FAILURE.
    case CMD_RDVERIFY: return RESULT_UNKNOWN_COMMAND;
    case CMD_RESET: return ResetPagerInteractive();
    case CMD_PROGRAM_PROMPTS: return ProgramPromptsInteractive();
    case CMD_CHOOSE_PORT: return ChangeCOMPort();
    default: RecordExitCode(INTERNAL_FAILURE); return RESULT_UNKNOWN_COMMAND;
    }
}

int CommandMode(int command)
{
    switch (command) {
    case CMD_READ: return ReadPagerCommandMode();
    case CMD_PROGRAM: return ProgramPagerCommandMode(0);
    // Switches the keepalive off here because VerifyPagerCommandMode does not do so itself; the
    // read and program commands do, and reset does through its read.
    case CMD_RDVERIFY: SetKeepalive(0); return VerifyPagerCommandMode();
    case CMD_RESET: return ResetPagerCommandMode();
    case CMD_PROGRAM_PROMPTS: return ProgramPagerCommandMode(1);
    default: RecordExitCode(INTERNAL_FAILURE); return RESULT_UNKNOWN_COMMAND;
    }
}

void WarnAboutPort(int message, int port)
{
    const char* text;
    // Without the text there is no warning, and the port change goes on as if it had been shown.
    if (GetTextString(message, &text) < 0)
        return;
    char warning[kAlertTextSize];
    // Ports count from 0 inside the program and from 1 for the operator: port 0 is shown as 1.
    FormatText(warning, text, {port + 1});
    AddLineFailure(warning);
    ReportWarningString(warning, 0);
}

// How long a request to stop may wait for a pager command: the longest
// command (PROGRAM PROMPTS, 14 s on a clean line) with its requests retried
// to their limit.
constexpr unsigned kStopHoldSeconds = 180;

// A request to stop that waited for the command ends the station now, with
// what the command recorded if it failed, else with the stop's own code.
[[noreturn]] void StopAfterCommand(int signal)
{
    RecordExitCode(STATION_STOPPED);
    Diagnose("signal %d: stopped after the command ran to its end", signal);
    Hooks.ExitProgrammer(DOSReturnCode);
}

} // namespace

// Frames a command: state is cleared before it, the line-fault check may replace its result, and
// the history hooks see that checked result. The keepalive and a waiting stop request come last,
// so a stop cannot cut off the check or the history.
int PagerAccess(int command)
{
    std::optional<host::StopSignalHold> hold; // the port choice is a dialog, not a pager operation
    if (command != CMD_CHOOSE_PORT)
        hold.emplace(kStopHoldSeconds);
    StartGuardedCommand();
    StartPagerStates(command);
    // The command is an argument, so it has run to its end before the check is entered.
    const int result = GuardPagerAfterCommand(OperatingMode == COMMAND_MODE ? CommandMode(command)
                                                                            : Interactive(command));
    // A command that changed the pager closes its history whether it succeeded or failed; the
    // comparison needs a successful read that changed nothing.
    if (PagerHistoryStates.changed)
        Hooks.ClosePagerHistory(result);
    else if (command == CMD_READ && result >= 0)
        Hooks.ComparePagerHistory();
    // Several commands return early with the keepalive still off, so it is switched on again here
    // for all of them.
    SetKeepalive(1);
    // Without a hold, as for the port choice, the signal counts as 0 and the result is returned
    // normally.
    if (const int signal = hold ? hold->End() : 0)
        StopAfterCommand(signal);
    return result;
}

int ChangeCOMPort()
{
    const int port = Hooks.SelectCOMPort();
    // A negative choice leaves the present port open and the configuration file as it was.
    if (port < 0)
        return port;
    // The old port is silenced and released, and its late replies forgotten, before ComPort
    // changes; otherwise they could be mixed up with the new port's traffic.
    SetKeepalive(0);
    ReleaseSerialPortHandler();
    ForgetLateReplies();
    // Set before the port is tried: a port that does not open, or has no interface, brings a
    // warning but stays chosen and goes into the configuration file.
    ComPort = port;
    if (InitialiseSerialPort(port) != 0)
        WarnAboutPort(MSG_PORT_NOT_OPENED, port);
    else if (LookForOpticalInterface(port) != 0)
        WarnAboutPort(MSG_NO_INTERFACE_ON_PORT, port);
    const int result = UpdatePortInConfigFile(ComPort);
    return result < 0 ? result : 0;
}

int ReportPagerFailure(int message)
{
    const char* text;
    // A missing text still switches the keepalive on and gives RESULT_REPORTED, so callers get the
    // same result with or without a message.
    if (GetTextString(message, &text) < 0) {
        SetKeepalive(1);
        return RESULT_REPORTED;
    }
    return ReportPagerFailureText(text);
}

int ReportPagerFailureText(const char* text)
{
    SetKeepalive(1);
    char error[kAlertTextSize];
    // The line failure goes onto a local copy, since the caller's text is constant.
    CopyText(error, text);
    AddLineFailure(error);
    ReportErrorString(error, DOSReturnCode);
    return RESULT_REPORTED;
}

// Returns what ReportWarningString answers, which callers asking for confirmation compare with 1,
// or the negative result of a missing text. An unknown product type is named by question marks.
int WarnAboutProductType(int message, int productType, int confirm)
{
    const char* name;
    if (GetProductTypeString(productType, &name) == RESULT_UNKNOWN_PRODUCT_TYPE)
        name = "???????";
    const char* text;
    const int result = GetTextString(message, &text);
    if (result < 0)
        return result;
    char warning[kAlertTextSize];
    FormatText(warning, text, {name});
    return ReportWarningString(warning, confirm);
}

int ShowStatusText(const char* text, int percent)
{
    // A negative percent means the text is shown as it stands; from 0 up, the text is a format
    // that takes the number.
    if (percent < 0)
        CopyText(StatusLineBuffer, text);
    else
        FormatText(StatusLineBuffer, text, {percent});
    // Command mode returns before the status hooks, so they are called in interactive mode alone.
    if (OperatingMode == COMMAND_MODE) { // the progress line of diagnostics
        ShowProgress(StatusLineBuffer);
        return 0;
    }
    const int result = Hooks.ClearStatus();
    return result < 0 ? result : Hooks.DisplayStatus(StatusLineBuffer);
}

int ShowStatusMessage(int message, int percent)
{
    const char* text;
    const int result = GetTextString(message, &text);
    return result < 0 ? result : ShowStatusText(text, percent);
}
