// The pager commands dispatched by operating mode, with the guard after
// each and the stop signals held.
#include "comms/PagerAccess.h"

#include <optional>

#include "comms/Link.h"
#include "comms/PagerGuard.h"
#include "comms/PagerOperations.h"
#include "comms/PagerStates.h"
#include "core/Diagnostics.h"
#include "core/Hooks.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "platform/host/StopSignals.h"

namespace {

int Interactive(int command)
{
    switch (command) {
    case CMD_READ: return ReadPagerInteractive();
    case CMD_PROGRAM: return ProgramPagerInteractive();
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
    case CMD_RDVERIFY: SetKeepalive(0); return VerifyPagerCommandMode();
    case CMD_RESET: return ResetPagerCommandMode();
    case CMD_PROGRAM_PROMPTS: return ProgramPagerCommandMode(1);
    default: RecordExitCode(INTERNAL_FAILURE); return RESULT_UNKNOWN_COMMAND;
    }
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

int PagerAccess(int command)
{
    std::optional<host::StopSignalHold> hold; // the port choice is a dialog, not a pager operation
    if (command != CMD_CHOOSE_PORT)
        hold.emplace(kStopHoldSeconds);
    StartGuardedCommand();
    StartPagerStates(command);
    const int result = GuardPagerAfterCommand(OperatingMode == COMMAND_MODE ? CommandMode(command)
                                                                            : Interactive(command));
    if (PagerHistoryStates.changed)
        Hooks.ClosePagerHistory(result);
    else if (command == CMD_READ && result >= 0)
        Hooks.ComparePagerHistory();
    SetKeepalive(1);
    if (const int signal = hold ? hold->End() : 0)
        StopAfterCommand(signal);
    return result;
}
