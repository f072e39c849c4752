// Copying the listed files from the installation source and writing the
// configuration file into the installation directory.
#pragma once

#include <cstddef>

constexpr size_t kCopyBufferSize = 32768;
constexpr size_t kStaticBufferSize = 256;

// Size of the copy buffer of the last CopyAllFiles.
extern size_t CopyBufferSize;

// Copies every file of the list, prompting for the next disk of the set on a
// floppy source, then writes the configuration file, and puts them all in
// place (install/Journal.h). False on any failure (reported).
bool CopyAllFiles();

// Removes the copies of an installation that is ending before they are put
// in place (the old installation stays as it was).
void RemoveUnfinishedCopies();
