// The DOS name rule for file names and directory components, and the check
// and creation of the directories the operator names.
#pragma once

#include <string>
#include <vector>

// Not empty, not beginning with '.', only the characters DOS allows in names,
// at most 8 characters before a point and 3 after it, and parsed completely
// by the DOS file name parser.
bool IsValidDosName(const char* name);

// Checks a directory answer (upper case, at most 79 characters) and creates
// its missing levels. dataDirectory is set for the database, data file and log
// directories (only a root directory on a floppy drive). A backslash is
// appended when missing. Returns 0, or the number of the message that tells
// the operator why the answer is refused (the message is not shown here).
int CheckAndCreateDirectory(char* directory, bool dataDirectory);

// The directories CheckAndCreateDirectory has made, in order (the installer
// empties it when it starts).
extern std::vector<std::string> DirectoriesMade;
