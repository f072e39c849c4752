// Error and warning dialogs.
#pragma once

// Shows an error and waits for Esc; returns 0.
int DisplayError(const char* text);
// 1 when confirmed with Enter, 0 when left with Esc (without confirm only Esc closes it).
int DisplayWarning(const char* text, int confirm);
