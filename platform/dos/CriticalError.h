// DOS critical errors (interrupt 24h). A DOS call that meets a device error
// calls the installed handler with the device error word, the DOS driver error
// code and a device header pointer; the handler's answer 3 fails the call, and
// the call returns its ordinary failure to the program.
//
// Host errors map to driver codes: EROFS -> 0 write-protected, a mapped drive
// whose directory is missing -> 2 drive not ready, EIO -> 4 data error (reads)
// or 10 write fault (writes).
#pragma once

namespace dos {

constexpr int kWriteProtected = 0;
constexpr int kDriveNotReady = 2;
constexpr int kDataError = 4;
constexpr int kSeekError = 6;
constexpr int kUnknownMedia = 7;
constexpr int kSectorNotFound = 8;
constexpr int kWriteFault = 10;
constexpr int kReadFault = 11;
constexpr int kGeneralFailure = 12;

constexpr int kCriticalIgnore = 0, kCriticalRetry = 1, kCriticalAbort = 2, kCriticalFail = 3;

using CriticalErrorFn = int (*)(unsigned deviceError, unsigned errorCode, void* deviceHeader);

// Installs the program's handler (interrupt 24h). Without one, DOS fails the call.
void _harderr(CriticalErrorFn handler);

namespace test {
// Makes every DOS call on a drive ('A' to 'Z') meet the given critical error
// code, or none (-1).
void SetDriveFault(char drive, int errorCode);
void ClearDriveFaults();
} // namespace test

} // namespace dos
