// Error and warning dialogs, and the range error of an item.
#pragma once

// Shows an error and waits for Esc; returns 0 (-1012 in command mode, -1032
// when the dialog's titles are missing). When no window can be shown the
// error goes to the console and is still acknowledged with Esc.
int DisplayError(const char* text);
// 1 when confirmed with Enter, 0 when left with Esc (without confirm only Esc
// closes it); -1012 and -1032 as above. On the console fallback Enter gives 1
// and Esc 0 whatever confirm is.
int DisplayWarning(const char* text, int confirm);
// The plain console report used when a dialog's window cannot be shown: the
// kit's error number code, the kind ("error" or "warning") and the text.
void ReportDialogFailure(const char* kind, int code, const char* text);
// Composes the range error of an item (digit 0) or of a code digit (1 to 17
// or 25) into AlertText and reports it; 0, or the failure of the item lookup.
int DisplayItemRangeError(int item, int type, int digit);
