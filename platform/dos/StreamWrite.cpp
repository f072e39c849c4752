// Writing streams: every call reaches the file. Text mode turns LF into CR LF.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/dos/DriveAccess.h"
#include "platform/dos/Stream.h"

namespace dos {
namespace {

// Writes all bytes at the stream's position (the end of the file in append
// mode); returns how many reached the file.
size_t WriteAtPosition(FILE* stream, const unsigned char* bytes, size_t length)
{
    size_t written = 0;
    long result = RunOnDrive(stream->drive, Access::Write, [&]() -> long {
        if (stream->append) {
            struct stat info;
            if (::fstat(stream->handle, &info) != 0)
                return -1;
            stream->position = info.st_size;
        }
        while (written < length) {
            FileStep();
            ssize_t done = ::pwrite(stream->handle, bytes + written, length - written, stream->position + written);
            if (done < 0)
                return -1;
            written += done;
        }
        return 0;
    });
    stream->position += written;
    if (written > 0)
        stream->wrote = true;
    stream->buffer.clear();
    if (result < 0)
        stream->failed = true;
    return written;
}

// Text mode: the bytes as they go to the file.
std::vector<unsigned char> ToFileBytes(const unsigned char* bytes, size_t length)
{
    std::vector<unsigned char> out;
    out.reserve(length + length / 8);
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] == '\n')
            out.push_back('\r');
        out.push_back(bytes[i]);
    }
    return out;
}

// How many whole source bytes a count of file bytes holds.
size_t SourceBytesWritten(const unsigned char* bytes, size_t length, size_t fileBytes)
{
    size_t source = 0;
    for (size_t out = 0; source < length; ++source) {
        size_t width = bytes[source] == '\n' ? 2 : 1;
        if (out + width > fileBytes)
            break;
        out += width;
    }
    return source;
}

// Writes bytes through the stream's translation; returns the source bytes written.
size_t WriteBytes(FILE* stream, const void* data, size_t length)
{
    if (!OpenStream(stream))
        return 0;
    if (!stream->writable) {
        stream->failed = true;
        return 0;
    }
    auto* bytes = static_cast<const unsigned char*>(data);
    if (stream->binary)
        return WriteAtPosition(stream, bytes, length);
    std::vector<unsigned char> fileBytes = ToFileBytes(bytes, length);
    size_t written = WriteAtPosition(stream, fileBytes.data(), fileBytes.size());
    return written == fileBytes.size() ? length : SourceBytesWritten(bytes, length, written);
}

} // namespace

size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream)
{
    if (size == 0 || count == 0)
        return 0;
    return WriteBytes(stream, buffer, size * count) / size;
}

int fputc(int c, FILE* stream)
{
    unsigned char byte = static_cast<unsigned char>(c);
    return WriteBytes(stream, &byte, 1) == 1 ? byte : EOF;
}

int fputs(const char* text, FILE* stream)
{
    if (!text)
        return EOF;
    size_t length = std::strlen(text);
    return WriteBytes(stream, text, length) == length ? 0 : EOF;
}

} // namespace dos
