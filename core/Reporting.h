// Reporting errors and warnings, and the exit-code rule.
#pragma once

// Records an exit code only while DOSReturnCode is 0 or 1: the first error
// wins and a warning never hides an error.
void RecordExitCode(int code);

void ReportError(int message, int exitCode);
void ReportErrorString(const char* text, int exitCode);
int ReportWarning(int message, int confirm);
int ReportWarningString(const char* text, int confirm);

// Sets the exit code without the rule (the two places that must: a missing
// command-mode input file and the fatal memory failures).
void SetReturnCode(int code);
