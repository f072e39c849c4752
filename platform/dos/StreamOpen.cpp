// Opening and closing streams, buffering and positions.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/dos/DriveAccess.h"
#include "platform/dos/FailureReason.h"
#include "platform/dos/Stream.h"
#include "platform/host/DriveMap.h"
#include "platform/host/ProgramExit.h"

namespace dos {

// Read at each fopen whose mode has neither 'b' nor 't'; a change leaves streams that are already
// open as they are.
int _fmode = O_TEXT;

namespace {

std::mutex streamLock;
// The list owns the streams. Each is allocated on its own, so a FILE pointer stays valid when the
// vector grows or other streams are erased.
std::vector<std::unique_ptr<FILE>> openStreams;

// The exit path (dos::exit, and the BIOS at the end of scripted input) closes
// every open stream after the exit handlers ran, before the process ends.
[[maybe_unused]] const bool closedAtExit = (host::SetLastExitStep(CloseAllStreams), true);

struct OpenMode {
    int flags = 0;
    bool readable = false, writable = false, append = false, exclusive = false;
    int translation = 0; // O_TEXT, O_BINARY or 0 for _fmode
};

// "r", "w", "a", each with an optional '+', and 'b' or 't' anywhere after the
// first letter; "w" also with 'x'.
bool ParseMode(const char* mode, OpenMode& parsed)
{
    if (!mode || !*mode)
        return false;
    // Each modifier may come once, in any order: "r+b" and "rb+" are the same, while "rbt" and
    // "r++" are refused.
    bool plus = false;
    for (const char* c = mode + 1; *c; ++c) {
        if (*c == '+' && !plus)
            plus = true;
        else if ((*c == 'b' || *c == 't') && parsed.translation == 0)
            parsed.translation = *c == 'b' ? O_BINARY : O_TEXT;
        else if (*c == 'x' && mode[0] == 'w' && !parsed.exclusive)
            parsed.exclusive = true;
        else
            return false;
    }
    switch (mode[0]) {
    case 'r': parsed.flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w':
        // With 'x' the open fails on an existing entry, even a symbolic link, instead of emptying
        // the file.
        parsed.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | (parsed.exclusive ? O_EXCL | O_NOFOLLOW : O_TRUNC);
        break;
    case 'a':
        // The host's O_APPEND is not set; appending is left to the stream's own flag.
        parsed.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT;
        parsed.append = true;
        break;
    default: return false;
    }
    parsed.readable = mode[0] == 'r' || plus;
    parsed.writable = mode[0] != 'r' || plus;
    return true;
}

// The process's umask still applies: with 022 a program file gets 0755 and other files get 0644.
mode_t CreationMode(const std::string& hostPath) { return IsProgramName(hostPath) ? 0777 : 0666; }

} // namespace

bool IsProgramName(const std::string& hostPath)
{
    size_t n = hostPath.size();
    // The comparison is case-sensitive, and something must stand before the extension: "A.EXE" is
    // a program name, "a.exe" and ".EXE" are not.
    return n > 4 && (hostPath.compare(n - 4, 4, ".EXE") == 0 || hostPath.compare(n - 4, 4, ".COM") == 0);
}

FILE* OpenStream(FILE* stream)
{
    std::lock_guard guard(streamLock);
    // The pointer is compared but not dereferenced, so asking about a stream that is already
    // closed gives null rather than touching freed memory.
    auto found = std::find_if(openStreams.begin(), openStreams.end(), [&](auto& open) { return open.get() == stream; });
    return stream && found != openStreams.end() ? stream : nullptr;
}

FILE* fopen(const char* path, const char* mode)
{
    OpenMode parsed;
    if (!ParseMode(mode, parsed)) {
        errno = EINVAL;
        return nullptr;
    }
    std::string hostPath;
    bool created = false;
    // A memory file takes precedence over the drive. An exclusive open empties it, since it stands
    // for a file just created; its hostPath stays empty and created stays false.
    long handle = OpenMemoryFile(path, (parsed.flags & O_TRUNC) || parsed.exclusive);
    if (handle < 0) {
        handle = RunOnPath(
            path, parsed.writable ? Access::Write : Access::Read, hostPath,
            [&](const std::string& host) {
                struct stat info;
                // Has to be asked before the open, after which the entry exists either way. It is
                // asked again at each attempt, and lstat counts a dangling symbolic link as
                // existing.
                created = (parsed.flags & O_CREAT) && ::lstat(host.c_str(), &info) != 0;
                return OpenRegularFile(host, parsed.flags, CreationMode(host));
            },
            parsed.exclusive ? LastElement::Entry : LastElement::Followed);
    }
    if (handle < 0)
        return nullptr;
    auto stream = std::make_unique<FILE>();
    stream->hostPath = hostPath;
    stream->created = created;
    stream->handle = static_cast<int>(handle);
    stream->drive = host::DriveOfPath(path);
    // The mode's own letter wins over _fmode.
    int translation = parsed.translation ? parsed.translation : _fmode;
    stream->binary = translation == O_BINARY;
    stream->readable = parsed.readable;
    stream->writable = parsed.writable;
    stream->append = parsed.append;
    RegisterHandle(stream->handle, stream->drive);
    std::lock_guard guard(streamLock);
    openStreams.push_back(std::move(stream));
    return openStreams.back().get();
}

int fclose(FILE* stream)
{
    std::unique_ptr<FILE> closing;
    {
        std::lock_guard guard(streamLock);
        auto found = std::find_if(openStreams.begin(), openStreams.end(),
                                  [&](auto& open) { return open.get() == stream; });
        if (!stream || found == openStreams.end())
            return EOF;
        // Taken off the list under the lock, so of two closes of the same stream only one gets it
        // and the other returns EOF.
        closing = std::move(*found);
        openStreams.erase(found);
    }
    ForgetHandle(closing->handle);
    long committed = 0;
    if (closing->wrote) {
        // The commit runs while the handle is still open, so a Retry can sync it again. A stream
        // that wrote nothing skips it and costs no fsync.
        committed = RunOnDrive(closing->drive, Access::Write, [&] {
            return static_cast<long>(CommitFile(closing->handle, closing->hostPath, closing->created));
        });
    }
    FileStep();
    // The handle is closed even when the commit failed, so it does not leak; either failure makes
    // the result EOF.
    bool closed = ::close(closing->handle) == 0;
    return closed && committed == 0 ? 0 : EOF;
}

FILE* _fsopen(const char* path, const char* mode, int shflag)
{
    FILE* stream = fopen(path, mode);
    if (!stream || shflag == _SH_DENYNO)
        return stream;
    constexpr int kWaitMs = 5000, kPauseMs = 5;
    // Tries without blocking and pauses 5 ms between attempts, so after 1000 pauses (5000 ms, more
    // if sleeps run long) the next failure gives up. An interrupted attempt counts like a busy
    // one, while other errors end the wait at once. The lock goes with the handle when the stream
    // is closed.
    for (int waited = 0; ::flock(stream->handle, LOCK_EX | LOCK_NB) != 0; waited += kPauseMs) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kWaitMs) {
            // Closed first, because the close can itself change errno; the reason and EACCES set
            // afterwards are what the caller sees.
            fclose(stream);
            KeepFailureReason("another program holds it open (sharing violation)");
            errno = EACCES; // sharing violation
            return nullptr;
        }
        ::usleep(kPauseMs * 1000);
    }
    return stream;
}

void CloseAllStreams()
{
    std::vector<std::unique_ptr<FILE>> closing;
    {
        std::lock_guard guard(streamLock);
        // Swapping empties the list in one step: the streams are no longer found by OpenStream, a
        // second call has nothing to do, and the slow syncs run without the lock.
        closing.swap(openStreams);
    }
    for (auto& stream : closing) {
        ForgetHandle(stream->handle);
        // Commits directly rather than through RunOnDrive, so a failure here does not go to the
        // critical-error handler.
        if (stream->wrote)
            CommitFile(stream->handle, stream->hostPath, stream->created);
        ::close(stream->handle);
    }
}

int setvbuf(FILE* stream, char* buffer, int mode, size_t size)
{
    if (!OpenStream(stream))
        return EOF;
    // Only _IONBF without a buffer turns the read-ahead off; bytes already read ahead are then
    // dropped, and the position stays.
    stream->buffered = buffer != nullptr || mode != _IONBF;
    if (!stream->buffered)
        stream->buffer.clear();
    return 0;
}

bool IsBinary(FILE* stream) { return OpenStream(stream) && stream->binary; }

int fileno(FILE* stream) { return OpenStream(stream) ? stream->handle : -1; }

int fflush(FILE* stream)
{
    if (!OpenStream(stream))
        return EOF;
    // Nothing has to be written out, and since the position is kept apart from the buffer,
    // dropping it loses no place.
    stream->buffer.clear(); // the next read sees the file as it is now
    return 0;
}

long ftell(FILE* stream) { return OpenStream(stream) ? stream->position : -1L; }

int fseek(FILE* stream, long offset, int whence)
{
    // The host call is empty because a seek moves only the position kept in the object; RunOnDrive
    // can still fail it for a critical condition.
    if (!OpenStream(stream) || RunOnDrive(stream->drive, Access::Read, [] { return 0L; }) < 0)
        return -1;
    long base = 0;
    if (whence == SEEK_CUR) {
        base = stream->position;
    } else if (whence == SEEK_END) {
        base = filelength(stream->handle);
        if (base < 0)
            return -1;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    // From position 10, an offset of -10 gives 0 and -11 is refused with the position unchanged. A
    // position beyond the end of the file is accepted.
    if (offset < 0 && base + offset < 0)
        return -1;
    stream->position = base + offset;
    // A seek ends the end-of-file state but leaves an error standing until clearerr.
    stream->atEnd = false;
    return 0;
}

int feof(FILE* stream) { return OpenStream(stream) && stream->atEnd ? 1 : 0; }

int ferror(FILE* stream) { return OpenStream(stream) && stream->failed ? 1 : 0; }

void clearerr(FILE* stream)
{
    if (!OpenStream(stream))
        return;
    stream->atEnd = false;
    stream->failed = false;
}

} // namespace dos
