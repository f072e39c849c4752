// The status line of the main window.
#pragma once

// Erases the status text.
int ClearStatus();
// Writes the text on the status line (callers clear it first).
int DisplayStatus(const char* text);
// Clears the main window and shows that a data file has been read.
int ReportFileReadStatus();
// Clears the main window and shows whether the pager just read is in test mode.
int ReportPagerReadStatus();
