// The file selection list and the file name entry.
#pragma once

#include "platform/kit/Form.h"

// Lets the operator pick one file matching pattern (a path with wildcards);
// *name points at the chosen name without directory (a static buffer valid
// until the next call), or is null when the operator cancelled or no file
// matched. 0 or a negative result.
int SelectFile(const char* pattern, char** name);
// Lets the operator type a new file name into buffer (13 characters with the
// terminator); an empty buffer on return means cancelled. 0 or a negative result.
int GetFilename(char* buffer);

// The file name entry's key filter: the editing keys and the characters of
// DOS file names pass, Enter completes, anything else beeps (-1).
int FilenameKeyFilter(kit::TRANSACTION t, int key);
// Leaving the name field: the first word of the field, when there is one, must
// be a DOS 8.3 name (warning 63 and 0 otherwise); the field then holds that
// word alone (empty for a blank field) and 1 is returned.
int ValidateFilename(kit::TRANSACTION t);
