#include "platform/pc/DeviceLock.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pc {
namespace {

constexpr const char* kLockDirectories[] = {"/run/lock", "/var/lock"};

// LCK..ttyUSB0 for /dev/ttyUSB0, LCK..pts_3 for /dev/pts/3: the device's
// own name (links followed), so that every name of one device has one lock.
std::string LockName(const std::string& path)
{
    char resolved[PATH_MAX];
    std::string name = realpath(path.c_str(), resolved) ? resolved : path;
    const std::string dev = "/dev/";
    if (name.compare(0, dev.size(), dev) == 0)
        name = name.substr(dev.size());
    else
        name = name.substr(name.rfind('/') + 1);
    for (char& c : name)
        if (c == '/')
            c = '_';
    return "LCK.." + name;
}

// The process a lock file names, 0 when it names none that lives.
pid_t LiveHolder(const std::string& lockFile)
{
    int fd = open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    char text[32] = {};
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
    if (pid <= 0 || pid > INT_MAX)
        return 0;
    return kill(pid_t(pid), 0) == 0 || errno == EPERM ? pid_t(pid) : 0;
}

// Creates the lock file with this process's id; errno tells why not.
bool Create(const std::string& lockFile)
{
    int fd = open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    char text[16];
    int length = std::snprintf(text, sizeof text, "%10d\n", int(getpid()));
    bool written = write(fd, text, size_t(length)) == length;
    close(fd);
    if (!written)
        unlink(lockFile.c_str());
    return written;
}

} // namespace

std::unique_ptr<DeviceLock> DeviceLock::Take(const std::string& path, std::string* error)
{
    const std::string name = LockName(path);
    for (const char* directory : kLockDirectories) {
        const std::string lockFile = std::string(directory) + "/" + name;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (Create(lockFile))
                return std::unique_ptr<DeviceLock>(new DeviceLock(lockFile));
            if (errno != EEXIST)
                break; // not writable here: the next directory
            if (pid_t holder = LiveHolder(lockFile)) {
                *error = "in use by process " + std::to_string(holder) + " (its lock file " + lockFile + ")";
                return nullptr;
            }
            unlink(lockFile.c_str()); // left by a process that has ended
        }
    }
    return std::unique_ptr<DeviceLock>(new DeviceLock(""));
}

DeviceLock::~DeviceLock()
{
    if (!lockFile_.empty())
        unlink(lockFile_.c_str());
}

bool DeviceLock::Hold(int fd, std::string* error)
{
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        *error = "in use by another program (it holds a lock on the device)";
        return false;
    }
    ioctl(fd, TIOCEXCL);
    return true;
}

} // namespace pc
