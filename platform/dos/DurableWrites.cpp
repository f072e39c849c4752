// Durable writes: commits at close, replacing renames, and the steps at which
// tests stop the process.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/dos/DosFile.h"
#include "platform/dos/DriveAccess.h"
#include "platform/dos/Stream.h"
#include "platform/host/DriveMap.h"

namespace dos {
namespace {

// The counter moves only while a stop is armed, so steps taken before KillAtFileStep do not count.
std::atomic<int> killAtStep{0};
std::atomic<int> stepsTaken{0};

int SyncDirectoryOf(const std::string& hostPath)
{
    size_t slash = hostPath.rfind('/');
    // A bare name gives ".", "/A.DAT" gives "/", and "/c/A.DAT" gives "/c".
    std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    FileStep();
    int result = ::fsync(fd);
    // The close may overwrite errno, and the caller needs the one from fsync.
    int error = errno;
    ::close(fd);
    errno = error;
    return result;
}

} // namespace

void FileStep()
{
    int kill = killAtStep.load();
    if (kill > 0 && ++stepsTaken == kill)
        ::raise(SIGKILL);
}

int CommitFile(int handle, const std::string& hostPath, bool created)
{
    FileStep();
    // The data is made durable before the directory entry, so a stop in between leaves no durable
    // entry that this call synced ahead of its data.
    if (::fsync(handle) != 0)
        return -1;
    return created ? SyncDirectoryOf(hostPath) : 0;
}

int ReplaceFile(const char* oldPath, const char* newPath)
{
    if (!oldPath || !newPath || host::DriveOfPath(oldPath) != host::DriveOfPath(newPath))
        return -1;
    std::string hostPath;
    long result = RunOnPath(
        oldPath, Access::Write, hostPath,
        [&](const std::string& from) -> long {
            // Resolved inside the host call, so a Retry looks the new name up again as well.
            std::string to = HostEntryPath(newPath);
            if (to.empty())
                return -1;
            struct stat info;
            // Each read bit is copied to the execute bit of the same class: 0644 becomes 0755,
            // 0600 becomes 0700. lstat keeps a symbolic link out, since chmod would change its
            // target.
            if (IsProgramName(to) && ::lstat(from.c_str(), &info) == 0 &&
                S_ISREG(info.st_mode)) // runnable under its new name
                ::chmod(from.c_str(), (info.st_mode & 07777) | ((info.st_mode & 0444) >> 2));
            FileStep();
            if (::rename(from.c_str(), to.c_str()) != 0)
                return -1;
            return SyncDirectoryOf(to);
        },
        LastElement::Entry);
    return result < 0 ? -1 : 0;
}

namespace test {
void KillAtFileStep(int step)
{
    stepsTaken = 0;
    killAtStep = step;
}
} // namespace test

} // namespace dos
