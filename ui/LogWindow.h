// The log window in which the activity log and its archives are paged.
#pragma once

#include "files/ActivityLog.h"
#include "platform/kit/Window.h"

constexpr int kLogLineLength = 138;

// The log window from CreateLogWindow until the Esc that closes it.
extern kit::WINDOWPTR LogWindow;

// Opens the log window for the file (its path in upper case).
int CreateLogWindow(const char* name);
// Shows a page of kLogPageLines line pointers (null for empty lines) and
// returns the key that ended it: Esc (the window is then closed), PgUp or
// PgDn; or a negative result.
int DisplayLogPage(char** lines);
