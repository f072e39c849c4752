// The installation journal VXNINST.JNL in the installation directory. It is
// written, committed, before the first copy of an installation is put in
// place and removed after the last, so while it is there the installation
// is half made: vxntool refuses to start (it looks for the file beside
// CONFIG.VXN), and the next installation into the directory puts the rest
// of the copies in place.
//
// Format: text in code page 437 with CR LF line ends. The first line is
// "VXN48 INSTALLATION JOURNAL"; then one line a file, in the order the
// files are put in place: the attribute bits of the installed file
// (decimal, 0 to 7), the DOS path of the copy (a name with the extension
// $$$ in the destination's directory) and the DOS path of the destination,
// separated by single blanks.
#pragma once

#include <vector>

#include "install/StagedFiles.h"

// False (reported, nothing left behind) when the journal cannot be written.
bool WriteJournal(const std::vector<StagedFile>& staged);
void RemoveJournal();

// Finishes an installation into InstallDirectory that was cut short: the
// copies its journal lists that are still there are put in place, in
// order, and the journal goes. A copy that cannot be put in place is
// reported and the journal stays for another try.
void CompleteInterruptedInstallation();
