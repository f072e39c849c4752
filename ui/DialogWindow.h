// The framed pop-up window every dialog of the interface starts from.
#pragma once

#include "platform/kit/Form.h"
#include "platform/kit/Window.h"

// Creates a hidden window of rows x columns in colour entry `entry` with a
// single-line frame in the same entry, the title (none when null) at the left
// of the top frame line, its interior placed at screen row, column. Returns
// KIT_OK or the kit's error number; *window is the window whenever it was
// created (the caller deletes it), else null. With visibleColumns above 0
// only that many columns, from column 0, are shown (and framed).
int OpenFramedWindow(int rows, int columns, int entry, const char* title, int row, int column, kit::WINDOWPTR* window,
                     int visibleColumns = 0);

// Opens and shows the framed window (as above) with a transaction t for one
// field, as the entry dialogs start. 0 or a negative result (a kit error as
// -2000 + n); *window and *t are what was made, null otherwise: the caller
// closes them with CloseEntryDialog whatever the result.
int OpenEntryDialog(int rows, int columns, int entry, const char* title, int row, int column, kit::WINDOWPTR* window,
                    kit::TRANSACTION* t);
void CloseEntryDialog(kit::TRANSACTION t, kit::WINDOWPTR window);

// The settings of a dialog's one entry field (field 0 of t): the content
// colour slots, Keepalive while keys are awaited, the help window for F1 and
// the key filter. 0 or a negative result (a kit error as -2000 + n).
int SetUpEntryField(kit::TRANSACTION t, kit::KeyRoutine filter);
