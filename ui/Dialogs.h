// Error and warning dialogs, and the range error of an item.
#pragma once

// Shows an error and waits for Esc; returns 0.
int DisplayError(const char* text);
// 1 when confirmed with Enter, 0 when left with Esc (without confirm only Esc closes it).
int DisplayWarning(const char* text, int confirm);
// The plain console report used when a dialog's window cannot be shown.
void ReportDialogFailure(const char* kind, int code, const char* text);
// Composes the range error of an item (digit 0) or of a code digit and reports it.
int DisplayItemRangeError(int item, int type, int digit);
