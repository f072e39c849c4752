// File handles: creat, close, filelength, and the drive behind each handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <set>

#include "platform/dos/DosAttributes.h"
#include "platform/dos/DriveAccess.h"
#include "platform/dos/Stream.h"
#include "platform/host/DriveMap.h"

namespace dos {
namespace {

// Guards both containers below. It is not recursive, so no function here may call RegisterHandle,
// ForgetHandle or HandleDrive while holding it.
std::mutex handleLock;
std::map<int, char> handleDrives;
std::set<int> createdHandles; // handles of creat(), which close() may close

} // namespace

void RegisterHandle(int handle, char drive)
{
    std::lock_guard guard(handleLock);
    handleDrives[handle] = drive;
}

void ForgetHandle(int handle)
{
    std::lock_guard guard(handleLock);
    handleDrives.erase(handle);
    createdHandles.erase(handle);
}

char HandleDrive(int handle)
{
    std::lock_guard guard(handleLock);
    auto found = handleDrives.find(handle);
    return found == handleDrives.end() ? 0 : found->second;
}

long filelength(int handle)
{
    char drive = HandleDrive(handle);
    // A handle that was never registered, or is already forgotten, has drive 0 and is refused
    // before any host call.
    if (!drive)
        return -1;
    struct stat info;
    long result = RunOnDrive(drive, Access::Read, [&] { return static_cast<long>(::fstat(handle, &info)); });
    return result < 0 ? -1 : static_cast<long>(info.st_size);
}

int chsize(int handle, long size)
{
    char drive = HandleDrive(handle);
    if (!drive || size < 0)
        return -1;
    FileStep();
    return RunOnDrive(drive, Access::Write, [&] { return static_cast<long>(::ftruncate(handle, size)); }) < 0 ? -1 : 0;
}

// The number of names the open file has on the host, or -1 for an unregistered handle or a failed
// fstat.
int HardLinks(int handle)
{
    struct stat info;
    if (!HandleDrive(handle) || ::fstat(handle, &info) != 0)
        return -1;
    return static_cast<int>(info.st_nlink);
}

// The attributes other than read-only are applied once the file exists; the
// handle stays open for writing even for a read-only file.
int creat(const char* path, unsigned attrib)
{
    std::string hostPath;
    long handle = RunOnPath(path, Access::Write, hostPath, [&](const std::string& host) {
        return OpenRegularFile(host, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    });
    if (handle < 0)
        return -1;
    // The archive bit is passed on only together with one of the other three; alone it stores
    // nothing.
    if (attrib & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM))
        StoreAttributes(hostPath, attrib & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH));
    // Registered before the lock below is taken, because RegisterHandle takes the same lock.
    RegisterHandle(static_cast<int>(handle), host::DriveOfPath(path));
    std::lock_guard guard(handleLock);
    createdHandles.insert(static_cast<int>(handle));
    return static_cast<int>(handle);
}

int close(int handle)
{
    {
        // The inner scope releases the lock before ForgetHandle takes it again. Handles of streams
        // are not in the set, so they are refused here and stay open for fclose.
        std::lock_guard guard(handleLock);
        if (!createdHandles.count(handle))
            return -1;
    }
    // Forgotten while the number is still in use: once the host has closed it, another open may
    // get the same number, and its new registration would be erased.
    ForgetHandle(handle);
    return ::close(handle) == 0 ? 0 : -1;
}

} // namespace dos
