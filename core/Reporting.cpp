/*
 * Routes errors and warnings by operating mode: command mode records an exit code and writes a
 * diagnostic, interactive mode opens a dialog through Hooks. Codes pass through RecordExitCode to
 * SetReturnCode, which keeps DOSReturnCode and the keyboard's end-of-input status equal.
 */
#include "core/Reporting.h"

#include "core/Diagnostics.h"
#include "core/Hooks.h"
#include "core/MessageTexts.h"
#include "core/Station.h"
#include "platform/bios/Keyboard.h"

void SetReturnCode(int code)
{
    DOSReturnCode = code;
    // A script that runs out of keys ends the run with the code recorded so far.
    bios::SetEndOfInputStatus(code);
}

void RecordExitCode(int code)
{
    if (DOSReturnCode == SUCCESSFUL_COMPLETION || DOSReturnCode == SUCCESSFUL_BUT_WARNINGS_ISSUED)
        SetReturnCode(code);
}

void ReportError(int message, int exitCode)
{
    const char* text;
    if (OperatingMode == COMMAND_MODE) {
        // Recorded before the lookup, because GetTextString records its own code when it fails and
        // the first error wins.
        RecordExitCode(exitCode);
        if (DiagnosticsWanted() && GetTextString(message, &text) == 0)
            Diagnose("%s", text);
        return;
    }
    if (GetTextString(message, &text) == 0)
        Hooks.DisplayError(text);
}

void ReportErrorString(const char* text, int exitCode)
{
    if (OperatingMode == COMMAND_MODE) {
        RecordExitCode(exitCode);
        Diagnose("%s", text);
        return;
    }
    Hooks.DisplayError(text);
}

// Command mode cannot ask, so it returns 0 whatever confirm says; otherwise the dialog's answer is
// returned, or RESULT_UNKNOWN_MESSAGE when the text is missing.
int ReportWarning(int message, int confirm)
{
    RecordExitCode(SUCCESSFUL_BUT_WARNINGS_ISSUED);
    const char* text;
    if (OperatingMode == COMMAND_MODE) {
        if (DiagnosticsWanted() && GetTextString(message, &text) == 0)
            Diagnose("warning: %s", text);
        return 0;
    }
    if (GetTextString(message, &text) != 0) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return RESULT_UNKNOWN_MESSAGE;
    }
    return Hooks.DisplayWarning(text, confirm);
}

int ReportWarningString(const char* text, int confirm)
{
    RecordExitCode(SUCCESSFUL_BUT_WARNINGS_ISSUED);
    if (OperatingMode == COMMAND_MODE) {
        Diagnose("warning: %s", text);
        return 0;
    }
    return Hooks.DisplayWarning(text, confirm);
}
