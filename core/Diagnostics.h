// Diagnostics on request: with the host setting VXN_DIAGNOSTICS, command mode
// tells on standard error what happened, one line per outcome, and shows the
// progress of pager operations on one updating line when standard error is a
// terminal. Without it command mode stays silent.
#pragma once

// Command mode with VXN_DIAGNOSTICS set.
bool DiagnosticsWanted();
// One line "vxntool: TEXT" on standard error when diagnostics are wanted.
void Diagnose(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "vxntool: PATH: WHAT: REASON" with the host's reason for the last DOS call
// that failed ("No space left on device"), when diagnostics are wanted.
void DiagnoseFileFailure(const char* path, const char* what);
// The exit code and its name ("exit code 27 FILE_CONTENTS_INCORRECT").
void DiagnoseExit(int code);
// Diagnostics wanted and standard error a terminal: pager operations then
// report their status-line texts to ShowProgress.
int ProgressWanted();
// Rewrites the progress line with the text.
void ShowProgress(const char* text);
