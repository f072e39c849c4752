// Guarded file access: each wrapper retries its operation after a DOS critical
// error while the operator asks for it (interactive mode only).
#pragma once

#include <cstddef>

#include "platform/dos/DosFile.h"

extern long FilePosition;
extern const char* LogFilename; // "VXN48.LOG"
extern int LogCount;
constexpr int kLogRecordSize = 73;
// A log reached by more than one directory entry (a hard link, perhaps to a
// file outside the drive) is not written, unless this host setting is set.
constexpr char kLogHardLinksSetting[] = "VXN_LOG_HARD_LINKS";
// Whether a log of that many hard links is refused.
bool LogLinksRefused(int links);

// The DOS critical-error handler: stores the error in CriticalErrorValue and
// fails the call.
int CriticalErrorHandler(unsigned deviceError, unsigned errorCode, void* deviceHeader);
// 1 = give up, 0 = try again.
int RetRoutineErrorCode();
// True when the last retry decision gave up on a DOS critical error (the
// operator declined, or could not be asked): a caller tries no other way to
// the same drive, which would only ask again.
bool GaveUpOnCriticalError();

dos::FILE* fopenAlias(const char* path, const char* mode);
// fopenAlias with a sharing mode (dos::_SH_DENYWR ...).
dos::FILE* fsopenAlias(const char* path, const char* mode, int shflag);
int fcloseAlias(dos::FILE* stream);
size_t freadAlias(void* buffer, size_t size, size_t count, dos::FILE* stream);
size_t fwriteAlias(const void* buffer, size_t size, size_t count, dos::FILE* stream);
int fseekAlias(dos::FILE* stream, long offset, int whence);
long filelengthAlias(int handle);
int findfirstAlias(const char* pattern, dos::find_t* result, unsigned attrib);
int findnextAlias(dos::find_t* result);
int renameAlias(const char* oldPath, const char* newPath);
int ReplaceFileAlias(const char* oldPath, const char* newPath);
unsigned _dos_setfileattrAlias(const char* path, unsigned attrib);
int fgetcAlias(dos::FILE* stream);
char* fgetsAlias(char* buffer, int size, dos::FILE* stream);
int fputcAlias(int c, dos::FILE* stream);
int fputsAlias(const char* text, dos::FILE* stream);
int fflushAlias(dos::FILE* stream);
int creatAlias(const char* path, unsigned attrib);

// Whole files and records. mode is dos::O_TEXT or dos::O_BINARY. WriteFile
// writes a temporary file beside the path (its extension "$$$"), created
// new in place of whatever had that name, commits it and puts it in the
// place of the old file in one step, with the old file's attributes: a power
// cut leaves the old or the new file, never a part.
int ReadFile(const char* path, char** buffer, long* length, int mode);
int WriteFile(const char* path, const void* data, long length, int mode);
int ReadRecords(const char* path, void* buffer, int recordSize, int firstRecord, int count);
int WriteRecords(const char* path, const void* data, int recordSize, int count);

int VerifyFiles();
