// Files copied under a temporary name beside their destinations, put in
// their places only when every file of the installation is copied.
#pragma once

#include "install/InstallSettings.h"
#include "platform/dos/DosFile.h"

constexpr int kPathSize = kDirectorySize + kFileNameSize + 4;

struct StagedFile {
    char temporary[kPathSize];
    char destination[kPathSize];
    unsigned attributes; // given to the installed file
    bool config;         // CONFIG.VXN, reported with its path in upper case
};

// A temporary made afresh for writing: one left by an interrupted
// installation, or anything planted under its name (a link out of the
// drive), is removed first, and nothing is written through an existing entry.
dos::FILE* CreateTemporary(const char* path);
void RemoveTemporary(const char* path);

// Gives the copy the file's attributes and puts it in the place of the
// destination in one step. False when that fails (not reported).
bool PutFileInPlace(const StagedFile& file);

// Beeps and reports message 77 (cannot be created) or 80 (write error) with
// the destination as the installation's messages do for the file.
void ReportDestinationFailure(int message, const StagedFile& file);
