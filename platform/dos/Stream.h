// The stream object behind dos::FILE. Positions are byte offsets in the file;
// reads go through a read-ahead buffer, writes reach the file at each call.
#pragma once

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
    long position = 0;
    long bufferStart = 0;
    std::vector<unsigned char> buffer; // file bytes from bufferStart
};

// The stream if it is open, else null.
FILE* OpenStream(FILE* stream);
// Closes every open stream (at program exit).
void CloseAllStreams();

// Handles of the host files behind streams and creat(): the drive each is on.
void RegisterHandle(int handle, char drive);
void ForgetHandle(int handle);
// The drive of an open handle, or 0.
char HandleDrive(int handle);

} // namespace dos
