// DOS file services on the host. Paths are DOS paths ("C:\VXN48\DATA.DB",
// "DATA.DB" relative to the current directory of the current drive); a drive
// letter maps to a host directory (platform/host/DriveMap.h) and names resolve
// case-insensitively; new files and directories are created in upper case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio> // SEEK_SET, SEEK_CUR, SEEK_END, EOF and _IONBF: the C library's macros have the DOS values

namespace dos {

// Translation mode flags, as the standard open mode and as _fmode.
constexpr int O_TEXT = 0x4000;
constexpr int O_BINARY = 0x8000;
// Default translation for streams whose mode has neither 't' nor 'b'.
extern int _fmode;

// NOLINTNEXTLINE(misc-redundant-expression): the host values are the DOS ones
static_assert(SEEK_SET == 0 && SEEK_CUR == 1 && SEEK_END == 2 && EOF == -1 && _IONBF == 2);

// A stream. Text mode turns CR LF into LF on reading (and stops at a 1Ah byte)
// and LF into CR LF on writing.
struct FILE;

// "r", "w", "a", "r+", "w+", "a+", with 'b' or 't'; "wx" and "w+x" create a
// new file and fail when the name exists in any form (a file, a directory,
// a symbolic link), as DOS function 5Bh does: nothing is opened through an
// existing entry.
FILE* fopen(const char* path, const char* mode);
// Closing a stream that wrote commits the file (DOS commit, function 68h):
// its data, and for a file the open created its directory entry, are on the
// disk when fclose returns 0.
int fclose(FILE* stream);
// Sharing modes of _fsopen. A deny mode holds off every other opener that
// asks for a deny mode (another station on a shared directory) until the
// stream is closed; such an open waits a few seconds for the file, as DOS
// retries a sharing violation, then fails.
constexpr int _SH_DENYRW = 0x10, _SH_DENYWR = 0x20, _SH_DENYRD = 0x30, _SH_DENYNO = 0x40;
FILE* _fsopen(const char* path, const char* mode, int shflag);
size_t fread(void* buffer, size_t size, size_t count, FILE* stream);
size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream);
int fseek(FILE* stream, long offset, int whence);
long ftell(FILE* stream);
int fgetc(FILE* stream);
char* fgets(char* buffer, int size, FILE* stream);
int fputc(int c, FILE* stream);
int fputs(const char* text, FILE* stream);
int fflush(FILE* stream);
int feof(FILE* stream);
int ferror(FILE* stream);
void clearerr(FILE* stream);
// Buffering: a null buffer switches it off (each write reaches the file at once).
int setvbuf(FILE* stream, char* buffer, int mode, size_t size);
bool IsBinary(FILE* stream);
int fileno(FILE* stream);
// Length of the open file of a handle, or -1.
long filelength(int handle);
// Sets the length of the open file of a handle (cut or extended with zero
// bytes); 0 or -1. A stream reading after it sees the new length.
int chsize(int handle, long size);
// The number of directory entries (hard links) of the open file of a handle:
// 1 for a file that only its own name reaches; -1 on failure.
int HardLinks(int handle);
// Creates or truncates a file; returns a handle or -1. Close with close().
int creat(const char* path, unsigned attrib);
// Opens and creat() take regular files only: a path that names a directory, a
// FIFO, a device or a socket fails (access denied) at once. The kind of such
// an entry for a message ("a FIFO", "a directory", "a device", "a socket"),
// or null when the path names a regular file or nothing.
const char* SpecialFileKind(const char* path);
int close(int handle);

int rename(const char* oldPath, const char* newPath); // 0 or -1
// Renames oldPath to newPath on the same drive, replacing an existing
// newPath in one step: a power cut leaves the one or the other, committed
// when this returns 0. -1 on failure.
int ReplaceFile(const char* oldPath, const char* newPath);
int remove(const char* path); // 0 or -1
int mkdir(const char* path);  // 0 or -1
int chdir(const char* path);  // 0 or -1, on its drive

// File attributes.
constexpr unsigned _A_NORMAL = 0x00, _A_RDONLY = 0x01, _A_HIDDEN = 0x02, _A_SYSTEM = 0x04, _A_VOLID = 0x08,
                   _A_SUBDIR = 0x10, _A_ARCH = 0x20;
// 0 on success, else the DOS error code (2 file not found, 3 path not found, 5 access denied).
unsigned _dos_getfileattr(const char* path, unsigned* attrib);
unsigned _dos_setfileattr(const char* path, unsigned attrib);

// Find first and next. A pattern may hold * and ? in its last element. Normal
// files are always found; hidden, system and directory entries only when their
// bits are in the search attribute. "." and ".." are never returned.
struct find_t {
    char reserved[21];
    char attrib;
    unsigned wr_time;
    unsigned wr_date;
    long size;
    char name[13];
};
unsigned _dos_findfirst(const char* pattern, unsigned attrib, find_t* result); // 0 or DOS error code
unsigned _dos_findnext(find_t* result);

// Current drive: 0 = A:, 1 = B:, 2 = C:, ...
int getdisk();
// Selects a drive (a drive that does not exist leaves the current one); returns
// the number of drives (LASTDRIVE, 26).
int setdisk(int drive);

namespace test {
// Kills the process (SIGKILL) at the given step of durable writes, counting
// from 1; 0 switches it off. The steps are the host writes, commits and
// renames of streams and ReplaceFile.
void KillAtFileStep(int step);
// Serves a DOS path from memory: streams opened on it read and write these
// bytes, not a file of the drive (fuzz targets, one input after another).
void SetMemoryFile(const char* dosPath, const void* data, size_t size);
void ClearMemoryFiles();
} // namespace test

} // namespace dos
