// Whole-file and record transfers on top of the guarded wrappers.
#include <cstring>
#include <string>

#include "core/Diagnostics.h"
#include "core/FileAccess.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "platform/dos/DosMemory.h"
#include "platform/dos/FailureReason.h"

namespace {
// Files of 64 KB and more are not supported.
constexpr long kMaxWholeFile = 0xFFFF;
constexpr size_t kTemporaryPathSize = 96;
constexpr unsigned kKeptAttributes = dos::_A_HIDDEN | dos::_A_SYSTEM | dos::_A_ARCH;

// The path with its file name's extension replaced by "$$$".
bool TemporaryPath(const char* path, char (&temporary)[kTemporaryPathSize])
{
    size_t length = std::strlen(path);
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == ':')
            name = c + 1;
    const char* dot = std::strchr(name, '.');
    size_t keep = dot ? static_cast<size_t>(dot - path) : length;
    if (*name == '\0' || keep + 5 > sizeof temporary)
        return false;
    std::memcpy(temporary, path, keep);
    std::memcpy(temporary + keep, ".$$$", 5);
    return true;
}

// A failed transfer: the file closed, the exit code recorded, the path and
// what failed told when diagnostics are wanted, with the host's reason when
// a DOS call failed.
int Failed(dos::FILE* file, int exitCode, int result, const char* path, const char* what)
{
    if (file)
        fcloseAlias(file);
    RecordExitCode(exitCode);
    DiagnoseFileFailure(path, what);
    return result;
}

// The reason of a file that could not be opened, with the kind of entry
// when the path names no regular file (a FIFO, a device).
std::string NotOpened(const char* path, const char* reason)
{
    const char* kind = dos::SpecialFileKind(path);
    return kind ? std::string(reason) + ": it is " + kind + ", not a file" : reason;
}
} // namespace

int ReadFile(const char* path, char** buffer, long* length, int mode)
{
    dos::ClearFailureReason();
    dos::_fmode = mode;
    dos::FILE* file = fopenAlias(path, "r");
    if (!file)
        return Failed(nullptr, FILE_IO_ERROR, RESULT_FILE_IO, path,
                      NotOpened(path, "cannot be opened for reading").c_str());
    long size = filelengthAlias(dos::fileno(file));
    if (size < 0)
        return Failed(file, INTERNAL_FAILURE, RESULT_FILE_IO, path, "its length cannot be read");
    if (size > kMaxWholeFile)
        return Failed(file, INTERNAL_FAILURE, RESULT_NO_MEMORY, path, "too large (64 KB or more)");
    char* data = static_cast<char*>(dos::farmalloc(static_cast<size_t>(size) + 1));
    if (!data)
        return Failed(file, INTERNAL_FAILURE, RESULT_NO_MEMORY, path, "no memory to read it");

    if (mode == dos::O_TEXT) {
        size = static_cast<long>(freadAlias(data, 1, static_cast<size_t>(size), file));
    } else if (size > 0 && freadAlias(data, static_cast<size_t>(size), 1, file) != 1) {
        dos::farfree(data);
        return Failed(file, INTERNAL_FAILURE, RESULT_FILE_IO, path, "reading failed");
    }
    fcloseAlias(file);
    *buffer = data;
    *length = size;
    return 0;
}

int WriteFile(const char* path, const void* data, long length, int mode)
{
    dos::ClearFailureReason();
    // A read-only file is not replaced, as it could not be rewritten. A file
    // that cannot be written at all is a file error (26), as when one cannot
    // be opened for reading; a transfer that fails once open stays internal.
    unsigned attributes = 0;
    bool exists = dos::_dos_getfileattr(path, &attributes) == 0;
    if (exists && (attributes & (dos::_A_RDONLY | dos::_A_SUBDIR)))
        return Failed(nullptr, FILE_IO_ERROR, RESULT_FILE_IO, path,
                      attributes & dos::_A_SUBDIR ? "is a directory" : "is read-only");
    if (dos::SpecialFileKind(path)) // a FIFO or a device is not replaced by a file either
        return Failed(nullptr, FILE_IO_ERROR, RESULT_FILE_IO, path, NotOpened(path, "cannot be written").c_str());
    char temporary[kTemporaryPathSize];
    if (!TemporaryPath(path, temporary))
        return Failed(nullptr, FILE_IO_ERROR, RESULT_FILE_IO, path, "no file name to write");

    // A temporary left by an interruption, or anything else planted under its
    // name (a link out of the drive), is removed, and the new one is made
    // afresh: nothing is written through an existing entry.
    dos::remove(temporary);
    dos::_fmode = mode;
    dos::FILE* file = fopenAlias(temporary, "w+x");
    if (!file)
        return Failed(nullptr, FILE_IO_ERROR, RESULT_FILE_IO, temporary,
                      "cannot be created (directory missing or not writable)");
    bool written = length <= 0 || fwriteAlias(data, static_cast<size_t>(length), 1, file) == 1;
    // Data lost at the close (the commit) is a failed write, not a success.
    written = fcloseAlias(file) == 0 && written;
    written = written && (!exists || _dos_setfileattrAlias(temporary, attributes & kKeptAttributes) == 0);
    if (!written || ReplaceFileAlias(temporary, path) != 0) {
        dos::remove(temporary);
        return Failed(nullptr, INTERNAL_FAILURE, RESULT_FILE_IO, path, "writing failed; the file is as it was");
    }
    return 0;
}

int ReadRecords(const char* path, void* buffer, int recordSize, int firstRecord, int count)
{
    dos::ClearFailureReason();
    dos::_fmode = dos::O_BINARY;
    dos::FILE* file = fopenAlias(path, "r");
    if (!file)
        return Failed(nullptr, INTERNAL_FAILURE, RESULT_FILE_IO, path,
                      NotOpened(path, "cannot be opened for reading").c_str());
    long offset = static_cast<long>(recordSize) * (firstRecord - 1);
    if (firstRecord < 1 || fseekAlias(file, offset, SEEK_SET) != 0 ||
        freadAlias(buffer, static_cast<size_t>(recordSize), static_cast<size_t>(count), file) !=
            static_cast<size_t>(count))
        return Failed(file, INTERNAL_FAILURE, RESULT_FILE_IO, path, "reading failed");
    fcloseAlias(file);
    return 0;
}

int WriteRecords(const char* path, const void* data, int recordSize, int count)
{
    dos::ClearFailureReason();
    dos::_fmode = dos::O_BINARY;
    dos::FILE* file = fopenAlias(path, "a");
    if (!file)
        return Failed(nullptr, INTERNAL_FAILURE, RESULT_FILE_IO, path,
                      NotOpened(path, "cannot be opened for appending").c_str());
    if (fwriteAlias(data, static_cast<size_t>(recordSize), static_cast<size_t>(count), file) !=
        static_cast<size_t>(count))
        return Failed(file, INTERNAL_FAILURE, RESULT_FILE_IO, path, "writing failed");
    fcloseAlias(file);
    return 0;
}
