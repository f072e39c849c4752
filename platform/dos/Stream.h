// The stream object behind dos::FILE. Positions are byte offsets in the file;
// reads go through a read-ahead buffer, writes reach the file at each call.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/dos/DosFile.h"

namespace dos {

struct FILE {
    int handle = -1;
    char drive = 'C';
    bool binary = false;
    bool readable = false, writable = false, append = false;
    bool buffered = true; // false: the read-ahead is dropped after each call
    bool atEnd = false, failed = false;
    bool wrote = false;   // bytes reached the file: the close commits them
    bool created = false; // the open made the file: the close commits its directory entry
    std::string hostPath;
    long position = 0;
    long bufferStart = 0;
    std::vector<unsigned char> buffer; // file bytes from bufferStart
};

// The stream if it is open, else null.
FILE* OpenStream(FILE* stream);
// Closes every open stream (at program exit).
void CloseAllStreams();

// New program files (*.EXE, *.COM) can be run on the host.
bool IsProgramName(const std::string& hostPath);

// open(2) of a host file for a DOS call, with the DOS rules: only a regular
// file, never a read-only one for writing; anything else fails with EACCES
// (access denied) without blocking. O_CLOEXEC is added.
long OpenRegularFile(const std::string& hostPath, int flags, mode_t creationMode);

// A handle on the memory file of a DOS path (test::SetMemoryFile), emptied
// first when truncate is set; -1 when the path has none.
int OpenMemoryFile(const char* dosPath, bool truncate);

// A step of a durable write (a write, commit or rename reaching the host).
// Tests stop the process at a chosen step (test::KillAtFileStep).
void FileStep();

// Makes what was written to the handle and, when created, the directory
// entry of hostPath durable; -1 with errno set when that fails.
int CommitFile(int handle, const std::string& hostPath, bool created);

// Handles of the host files behind streams and creat(): the drive each is on.
void RegisterHandle(int handle, char drive);
void ForgetHandle(int handle);
// The drive of an open handle, or 0.
char HandleDrive(int handle);

} // namespace dos
