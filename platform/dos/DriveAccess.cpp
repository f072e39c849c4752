/*
 * Takes a DOS path to a host call and the host's error back to a DOS code. RunOnPath checks the
 * drive, then lets RunOnDrive repeat the lookup and the call for as long as the critical error
 * handler answers Retry. It leaves the resolved path in hostPath, which DosPathErrorCode needs
 * afterwards to tell a missing file from a missing directory.
 */
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/DriveAccess.h"
#include "platform/dos/FailureReason.h"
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
        KeepFailureReason("no such drive");
        return -1;
    }
    bool outside = false;
    long result = RunOnDrive(
        drive, access,
        [&] {
            // Resolved again on each attempt, since the directory may have changed before a Retry.
            hostPath = host::HostPath(dosPath);
            outside = !host::InsideDrive(drive, hostPath, last == LastElement::Followed);
            if (outside) {
                errno = EACCES;
                return -1L;
            }
            return hostCall(hostPath);
        },
        DriveCheck::BeforeCall);
    if (result < 0 && outside)
        KeepFailureReason("a link leads out of the drive");
    return result;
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
    // RunOnDrive leaves this error when a critical error ends in Fail.
    case ECANCELED: return 83;
    default: return 5;
    }
}

unsigned DosPathErrorCode(const std::string& hostPath, int error)
{
    if (error != ENOENT)
        return DosErrorCode(error);
    // With "/d/SUB/A.TXT" missing, the result is 2 if "/d/SUB" is a directory and 3 otherwise. An
    // empty hostPath, as after a null DOS path, also gives 3.
    std::string parent = hostPath.substr(0, hostPath.rfind('/'));
    struct stat info;
    bool parentIsDirectory = !parent.empty() && ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return parentIsDirectory ? 2 : 3;
}

} // namespace dos
