// Reading streams. Text mode turns CR LF into LF (a lone CR stays) and ends
// at a 1Ah byte, which stays unread.
#include <unistd.h>

#include "platform/dos/DriveAccess.h"
#include "platform/dos/Stream.h"

namespace dos {
namespace {

constexpr size_t kReadAhead = 4096;
constexpr int kEnd = -1, kFailed = -2;
constexpr int kCtrlZ = 0x1A;

// The byte at an offset of the file, kEnd past its end, kFailed on an error.
int ByteAt(FILE* stream, long offset)
{
    long index = offset - stream->bufferStart;
    if (index >= 0 && index < static_cast<long>(stream->buffer.size()))
        return stream->buffer[index];
    stream->buffer.resize(kReadAhead);
    long got = RunOnDrive(stream->drive, Access::Read, [&] {
        return static_cast<long>(::pread(stream->handle, stream->buffer.data(), kReadAhead, offset));
    });
    stream->buffer.resize(got > 0 ? got : 0);
    stream->bufferStart = offset;
    return got < 0 ? kFailed : got == 0 ? kEnd : stream->buffer[0];
}

// The next character of the stream, translated; kEnd or kFailed set the flags.
int NextCharacter(FILE* stream)
{
    int c = ByteAt(stream, stream->position);
    if (c >= 0 && !stream->binary) {
        if (c == kCtrlZ)
            c = kEnd;
        else if (c == '\r' && ByteAt(stream, stream->position + 1) == '\n')
            c = '\n', ++stream->position;
    }
    if (c == kEnd)
        stream->atEnd = true;
    if (c == kFailed)
        stream->failed = true;
    if (c >= 0)
        ++stream->position;
    return c;
}

// Starts a read call: the stream must be open for reading on a ready drive.
bool BeginRead(FILE* stream)
{
    if (!OpenStream(stream))
        return false;
    bool ready = stream->readable && RunOnDrive(stream->drive, Access::Read, [] { return 0L; }) >= 0;
    if (!ready)
        stream->failed = true;
    return ready;
}

void EndRead(FILE* stream)
{
    if (!stream->buffered)
        stream->buffer.clear();
}

} // namespace

size_t fread(void* buffer, size_t size, size_t count, FILE* stream)
{
    if (size == 0 || count == 0 || !BeginRead(stream))
        return 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t wanted = size * count, got = 0;
    for (int c; got < wanted && (c = NextCharacter(stream)) >= 0;)
        bytes[got++] = static_cast<unsigned char>(c);
    EndRead(stream);
    return got / size;
}

int fgetc(FILE* stream)
{
    if (!BeginRead(stream))
        return EOF;
    int c = NextCharacter(stream);
    EndRead(stream);
    return c >= 0 ? c : EOF;
}

char* fgets(char* buffer, int size, FILE* stream)
{
    if (!buffer || size <= 0 || !BeginRead(stream))
        return nullptr;
    int got = 0;
    for (int c; got < size - 1 && (c = NextCharacter(stream)) >= 0;) {
        buffer[got++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    EndRead(stream);
    buffer[got] = '\0';
    return got > 0 && !stream->failed ? buffer : nullptr;
}

} // namespace dos
