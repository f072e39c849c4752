// The file selection list and the file name entry.
#pragma once

// Lets the operator pick one file matching pattern (a path with wildcards);
// *name points at the chosen name without directory, or is null when the
// operator cancelled or no file matched. 0 or a negative result.
int SelectFile(const char* pattern, char** name);
// Lets the operator type a new file name into buffer (13 characters with the
// terminator); an empty buffer on return means cancelled. 0 or a negative result.
int GetFilename(char* buffer);
