// Drives, directories and names: getdisk, setdisk, mkdir, chdir, rename, remove.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/DosAttributes.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/DriveAccess.h"
#include "platform/host/DriveMap.h"

namespace dos {
namespace {

constexpr int kLastDrive = 26;

// Uses lstat so that a symbolic link with a missing target still counts as a taken name.
bool Exists(const std::string& hostPath)
{
    struct stat info;
    return ::lstat(hostPath.c_str(), &info) == 0;
}

// rename(2) that never replaces an existing target.
long RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (!Exists(from)) {
        errno = ENOENT;
        return -1;
    }
    if (Exists(to)) {
        errno = EEXIST;
        return -1;
    }
    // The flag makes the kernel refuse a target that appeared after the check above.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors mean that the flag or the call is unsupported; others, such as EEXIST,
    // are the real answer.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    return ::rename(from.c_str(), to.c_str()); // a file system without RENAME_NOREPLACE
}

} // namespace

int getdisk() { return host::CurrentDrive() - 'A'; }

int setdisk(int drive)
{
    if (drive >= 0 && drive < kLastDrive && host::DriveExists(static_cast<char>('A' + drive)))
        host::SetCurrentDrive(static_cast<char>('A' + drive));
    // The result is the same whether or not the drive changed, so a caller that must know compares
    // getdisk afterwards.
    return kLastDrive;
}

int mkdir(const char* path)
{
    std::string hostPath;
    long result = RunOnPath(path, Access::Write, hostPath,
                            [](const std::string& host) { return static_cast<long>(::mkdir(host.c_str(), 0777)); });
    return result < 0 ? -1 : 0;
}

int chdir(const char* path)
{
    std::string hostPath;
    long result = RunOnPath(path, Access::Read, hostPath, [](const std::string& host) -> long {
        struct stat info;
        if (::stat(host.c_str(), &info) != 0)
            return -1;
        if (S_ISDIR(info.st_mode))
            return 0;
        errno = ENOTDIR;
        return -1;
    });
    if (result < 0)
        return -1;
    // The directory is recorded only once the host has confirmed it. substr(2) drops the letter
    // and colon: "C:\DATA" is stored as "\DATA".
    host::SetCurrentDirectory(host::DriveOfPath(path), host::FullDosPath(path).substr(2));
    return 0;
}

int remove(const char* path)
{
    std::string hostPath;
    long result = RunOnPath(
        path, Access::Write, hostPath,
        [](const std::string& host) -> long {
            struct stat info;
            if (::lstat(host.c_str(), &info) != 0)
                return -1;
            // On the host, unlink looks at the permissions of the directory and not of the file,
            // so without this test a read-only file would be deleted. lstat and LastElement::Entry
            // make a symbolic link itself the object, not its target.
            if (S_ISDIR(info.st_mode) || IsReadOnly(info)) {
                errno = EACCES;
                return -1;
            }
            return ::unlink(host.c_str());
        },
        LastElement::Entry);
    return result < 0 ? -1 : 0;
}

// Like DOS, renaming fails when the new name exists, and it stays on its drive.
int rename(const char* oldPath, const char* newPath)
{
    // RunOnPath checks only oldPath for null, so newPath has to be checked here before the lambda
    // uses it.
    if (!oldPath || !newPath || host::DriveOfPath(oldPath) != host::DriveOfPath(newPath))
        return -1;
    std::string hostPath;
    long result = RunOnPath(
        oldPath, Access::Write, hostPath,
        [&](const std::string& from) -> long {
            // Resolved inside the call, so a Retry from the critical error handler looks up the
            // new name again. An empty result means the name leads out of the drive, with errno
            // already set.
            std::string to = HostEntryPath(newPath);
            return to.empty() ? -1 : RenameWithoutReplacing(from, to);
        },
        LastElement::Entry);
    return result < 0 ? -1 : 0;
}

} // namespace dos
