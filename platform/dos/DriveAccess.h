// How the DOS calls reach the host: every host call made for a DOS call on a
// drive runs through RunOnDrive, which raises the DOS critical errors.
#pragma once

#include <functional>
#include <string>

namespace dos {

enum class Access { Read, Write };

// When a missing host directory of the drive is looked for: before a call
// that finds a file by its path, only after a failure for a call on a file
// that is open (its data stays reachable while it is open).
enum class DriveCheck { BeforeCall, AfterFailure };

// Runs a host call (a negative result with errno set is a failure) for a DOS
// call on a drive ('A'-'Z'). A critical condition - a test fault on the drive,
// the drive's host directory missing, EROFS, EIO - goes to the installed
// handler as interrupt 24h would; on Retry the host call runs again. A call
// the handler fails returns -1 with errno ECANCELED.
long RunOnDrive(char drive, Access access, const std::function<long()>& hostCall,
                DriveCheck check = DriveCheck::AfterFailure);

// What a call does with the last element of its path when that is a
// symbolic link: follows it (opens, attributes) or acts on the entry itself
// (removal, rename, exclusive creation).
enum class LastElement { Followed, Entry };

// RunOnDrive for a DOS path: the host call gets the path's host path,
// resolved again at every attempt (the last one is left in `hostPath`). A
// path on a drive that does not exist fails with ENODEV; one that leads out
// of its drive's host directory through a symbolic link fails with EACCES
// (access denied) before the host call.
long RunOnPath(const char* dosPath, Access access, std::string& hostPath,
               const std::function<long(const std::string& hostPath)>& hostCall,
               LastElement last = LastElement::Followed);

// The host path of the entry a DOS path names (the new name of a rename);
// empty, with errno EACCES, when it lies outside its drive's host directory.
std::string HostEntryPath(const char* dosPath);

// The DOS error code of a failed call's errno: 2 file not found, 3 path not
// found, 5 access denied, 83 failed by the critical-error handler, ...
unsigned DosErrorCode(int error);
// The same for a call on a host path: a missing file whose directory is
// missing too is 3, path not found.
unsigned DosPathErrorCode(const std::string& hostPath, int error);

} // namespace dos
