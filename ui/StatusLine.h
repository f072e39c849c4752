// The status line of the main window.
#pragma once

constexpr int kStatusLineBufferSize = 53; // 52 characters and the terminator

// Where callers compose a status text before DisplayStatus.
extern char StatusLineBuffer[kStatusLineBufferSize];

// Erases the status text.
int ClearStatus();
// Writes the text on the status line (callers clear it first).
int DisplayStatus(const char* text);
// Clears the main window and shows that a data file has been read.
int ReportFileReadStatus();
// Clears the main window and shows whether the pager just read is in test mode.
int ReportPagerReadStatus();
