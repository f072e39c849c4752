#include "platform/host/StationLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/host/Settings.h"

namespace host {
namespace {

constexpr char kLockFileName[] = "VXNTOOL.LCK";

// The process id the holder wrote into the lock file, or 0.
int HolderOf(int fd)
{
    char text[24] = {};
    ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    return got > 0 ? std::atoi(text) : 0;
}

int lockFd = -1; // open for the program's life: closing it would release the lock

} // namespace

StationLock LockStationHome()
{
    StationLock lock;
    lock.lockFile = ProgramDirectory() + "/" + kLockFileName;
    if (lockFd >= 0) {
        lock.taken = true;
        return lock;
    }
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(lock.lockFile.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(lock.lockFile.c_str(), O_RDONLY | kFlags); // locks all the same
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        lock.taken = true; // a home that cannot hold the lock file (read-only)
        return lock;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0 && errno == EWOULDBLOCK) {
        lock.holder = HolderOf(fd);
        ::close(fd);
        return lock;
    }
    lock.taken = true;
    if (locked != 0) { // a file system without locks
        ::close(fd);
        return lock;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    lockFd = fd;
    return lock;
}

} // namespace host
