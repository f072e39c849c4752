/*
 * Writes prefixed outcome lines and a self-overwriting progress line to standard error, and stays
 * silent unless command mode and the host setting ask for them. The outcome reporters go through
 * Diagnose, which makes that check, formats the text and clears a progress line standing in the
 * way. Progress texts also need standard error to be a terminal. The two kinds of output share one
 * flag, which records whether a progress line is on the screen.
 */
#include "core/Diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "core/Station.h"
#include "platform/dos/FailureReason.h"
#include "platform/host/Settings.h"
#include "platform/host/StandardError.h"

namespace {

bool progressShown = false;

// A progress line in the way is cleared before another line is written.
void EndProgressLine()
{
    // The carriage return goes back to column one, 79 blanks cover the width ShowProgress writes,
    // and the second return leaves the cursor at the start for the next line.
    if (progressShown)
        std::fprintf(stderr, "\r%79s\r", "");
    progressShown = false;
}

// Names the code for DiagnoseExit; a code without a case here prints as "unknown", so a new exit
// code needs its own case.
const char* ExitCodeName(int code)
{
    switch (code) {
    case SUCCESSFUL_COMPLETION: return "SUCCESSFUL_COMPLETION";
    case SUCCESSFUL_BUT_WARNINGS_ISSUED: return "SUCCESSFUL_BUT_WARNINGS_ISSUED";
    case CMD_LINE_ERROR: return "CMD_LINE_ERROR";
    case INPUT_FILE_NOT_FOUND: return "INPUT_FILE_NOT_FOUND";
    case DATABASE_FILE_NOT_FOUND: return "DATABASE_FILE_NOT_FOUND";
    case CONFIGURATION_FILE_NOT_FOUND: return "CONFIGURATION_FILE_NOT_FOUND";
    case FILE_IO_ERROR: return "FILE_IO_ERROR";
    case FILE_CONTENTS_INCORRECT: return "FILE_CONTENTS_INCORRECT";
    case ITEM_NOT_IN_DATABASE: return "ITEM_NOT_IN_DATABASE";
    case UNABLE_TO_CONVERT_DATA: return "UNABLE_TO_CONVERT_DATA";
    case UNKNOWN_PRODUCT_TYPE: return "UNKNOWN_PRODUCT_TYPE";
    case NO_PROMPTS_INFO: return "NO_PROMPTS_INFO";
    case OPTICAL_IF_NOT_FOUND: return "OPTICAL_IF_NOT_FOUND";
    case PAGER_NOT_RESPONDING: return "PAGER_NOT_RESPONDING";
    case COMMS_FAILURE: return "COMMS_FAILURE";
    case RANGE_CHECK_FAILURE: return "RANGE_CHECK_FAILURE";
    case SVC_OR_POC_VALIDATION_FAILURE: return "SVC_OR_POC_VALIDATION_FAILURE";
    case ILLEGAL_DATA_ITEM: return "ILLEGAL_DATA_ITEM";
    case DATA_ITEM_MISMATCH: return "DATA_ITEM_MISMATCH";
    case PROMPTS_MISMATCH: return "PROMPTS_MISMATCH";
    case STATION_STOPPED: return "STATION_STOPPED";
    case INTERNAL_FAILURE: return "INTERNAL_FAILURE";
    default: return "unknown";
    }
}

} // namespace

bool DiagnosticsWanted() { return OperatingMode == COMMAND_MODE && host::HasSetting("VXN_DIAGNOSTICS"); }

void Diagnose(const char* format, ...)
{
    if (!DiagnosticsWanted())
        return;
    char text[kAlertTextSize * 2];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a longer text to fit the buffer, terminator included.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    EndProgressLine();
    std::fprintf(stderr, "vxntool: %s\n", text);
    std::fflush(stderr);
}

void DiagnoseFileFailure(const char* path, const char* what)
{
    // The reason is read before anything else is done, because it belongs to the last failed DOS
    // call. When it is empty the line ends after what happened.
    const char* reason = dos::LastFailureReason();
    if (*reason)
        Diagnose("%s: %s: %s", path, what, reason);
    else
        Diagnose("%s: %s", path, what);
}

void DiagnoseExit(int code) { Diagnose("exit code %d %s", code, ExitCodeName(code)); }

int ProgressWanted() { return DiagnosticsWanted() && host::StandardErrorIsTerminal() ? 1 : 0; }

void ShowProgress(const char* text)
{
    if (!ProgressWanted())
        return;
    // The text is padded or cut to exactly 79 characters, so a short text wipes out a longer one
    // before it. No newline is written, so the next call overwrites the same line.
    std::fprintf(stderr, "\r%-79.79s", text);
    std::fflush(stderr);
    progressShown = true;
}
