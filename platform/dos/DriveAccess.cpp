#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/DriveAccess.h"
#include "platform/host/DriveMap.h"

namespace dos {

long RunOnPath(const char* dosPath, Access access, std::string& hostPath,
               const std::function<long(const std::string& hostPath)>& hostCall, LastElement last)
{
    hostPath.clear();
    if (!dosPath) {
        errno = ENOENT;
        return -1;
    }
    char drive = host::DriveOfPath(dosPath);
    if (!host::DriveExists(drive)) {
        errno = ENODEV;
        return -1;
    }
    return RunOnDrive(
        drive, access,
        [&] {
            hostPath = host::HostPath(dosPath);
            if (!host::InsideDrive(drive, hostPath, last == LastElement::Followed)) {
                errno = EACCES;
                return -1L;
            }
            return hostCall(hostPath);
        },
        DriveCheck::BeforeCall);
}

std::string HostEntryPath(const char* dosPath)
{
    std::string hostPath = host::HostPath(dosPath);
    if (host::InsideDrive(host::DriveOfPath(dosPath), hostPath, false))
        return hostPath;
    errno = EACCES;
    return "";
}

unsigned DosErrorCode(int error)
{
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case ENODEV: return 15;
    case EXDEV: return 17;
    case ECANCELED: return 83;
    default: return 5;
    }
}

unsigned DosPathErrorCode(const std::string& hostPath, int error)
{
    if (error != ENOENT)
        return DosErrorCode(error);
    std::string parent = hostPath.substr(0, hostPath.rfind('/'));
    struct stat info;
    bool parentIsDirectory = !parent.empty() && ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return parentIsDirectory ? 2 : 3;
}

} // namespace dos
