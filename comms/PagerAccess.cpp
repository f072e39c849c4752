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

// The operations of the pager commands, one for each mode the command table
// gives the command.
struct PagerOperation {
    int command;
    int (*interactive)();
    int (*commandMode)();
};
constexpr PagerOperation kPagerOperations[] = {
    {CMD_READ, ReadPagerInteractive, ReadPagerCommandMode},
    {CMD_PROGRAM, ProgramPagerInteractive, [] { return ProgramPagerCommandMode(0); }},
    {CMD_RDVERIFY, nullptr,
     [] {
         SetKeepalive(0);
         return VerifyPagerCommandMode();
     }},
    {CMD_RESET, ResetPagerInteractive, ResetPagerCommandMode},
    {CMD_PROGRAM_PROMPTS, ProgramPromptsInteractive, [] { return ProgramPagerCommandMode(1); }},
    {CMD_CHOOSE_PORT, ChangeCOMPort, nullptr},
};

// An operation for each mode the table gives a pager command, and for no other.
constexpr bool OperationsForTheirModes()
{
    for (const PagerOperation& operation : kPagerOperations) {
        const CommandEntry* entry = FindCommand(operation.command);
        if (entry && ((operation.interactive != nullptr) != RunsIn(*entry, INTERACTIVE_MODE) ||
                      (operation.commandMode != nullptr) != RunsIn(*entry, COMMAND_MODE)))
            return false;
    }
    return true;
}
static_assert(BindsCommands(kPagerOperations, true) && OperationsForTheirModes(),
              "every pager command of the table, once, with an operation for each of its modes");

// A command of another mode is refused (in command mode with exit code 100,
// the outcome there); an unknown one records 100 in either mode.
int RunOperation(int command)
{
    const CommandEntry* entry = FindCommand(command);
    const PagerOperation* operation = RowOf(kPagerOperations, command);
    if (operation && RunsIn(*entry, OperatingMode))
        return OperatingMode == COMMAND_MODE ? operation->commandMode() : operation->interactive();
    if (!operation || OperatingMode == COMMAND_MODE)
        RecordExitCode(INTERNAL_FAILURE);
    return RESULT_UNKNOWN_COMMAND;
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
    const int result = GuardPagerAfterCommand(RunOperation(command));
    if (PagerHistoryStates.changed)
        Hooks.ClosePagerHistory(result);
    else if (command == CMD_READ && result >= 0)
        Hooks.ComparePagerHistory();
    SetKeepalive(1);
    if (const int signal = hold ? hold->End() : 0)
        StopAfterCommand(signal);
    return result;
}
