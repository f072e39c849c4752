#include "platform/dos/CriticalError.h"

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/dos/DriveAccess.h"
#include "platform/dos/FailureReason.h"
#include "platform/dos/ProgramExit.h"
#include "platform/host/DriveMap.h"

namespace dos {
namespace {

std::atomic<CriticalErrorFn> installedHandler{nullptr};
std::array<std::atomic<int>, 26> driveFaults{}; // the code + 1 of each faulted drive, 0 for none

// The header of the block device driver that serves every drive.
struct DeviceHeader {
    uint32_t next = 0xFFFFFFFF;
    uint16_t attributes = 0x0000; // bit 15 clear: block device
    uint16_t strategy = 0, interrupt = 0;
    uint8_t units = 26;
    uint8_t reserved[7] = {};
};
DeviceHeader diskDevice;

// AH: bit 0 write, bits 1-2 area (3 = file data), bit 3 Fail allowed, bit 4
// Retry allowed (Ignore is not); bit 7 clear: a disk error. AL: the drive.
unsigned DeviceErrorWord(char drive, Access access)
{
    unsigned ah = 0x06 | 0x08 | 0x10 | (access == Access::Write ? 0x01 : 0x00);
    return (ah << 8) | static_cast<unsigned>(drive - 'A');
}

int CriticalCode(int error, Access access)
{
    switch (error) {
    case EROFS: return kWriteProtected;
    case EIO: return access == Access::Write ? kWriteFault : kDataError;
    case ENOMEDIUM: return kDriveNotReady;
    default: return -1;
    }
}

// A mapped drive whose host directory is gone is a drive with no disk in it.
bool DriveNotReady(char drive)
{
    std::string root = host::DriveRoot(drive);
    struct stat info;
    return !root.empty() && (::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode));
}

// What the handler answers; without a handler DOS fails the call. Ignore is
// not offered, so DOS turns it into Fail.
int AskHandler(char drive, int code, Access access)
{
    CriticalErrorFn handler = installedHandler;
    if (!handler)
        return kCriticalFail;
    int answer = handler(DeviceErrorWord(drive, access), static_cast<unsigned>(code), &diskDevice);
    if (answer == kCriticalAbort)
        dos::exit(kCriticalAbort);
    return answer == kCriticalRetry ? kCriticalRetry : kCriticalFail;
}

} // namespace

void _harderr(CriticalErrorFn handler) { installedHandler = handler; }

long RunOnDrive(char drive, Access access, const std::function<long()>& hostCall, DriveCheck check)
{
    for (;;) {
        int code = driveFaults[drive - 'A'] - 1;
        if (code < 0 && check == DriveCheck::BeforeCall && DriveNotReady(drive)) {
            code = kDriveNotReady;
            KeepFailureReason("the drive's directory is missing");
        }
        if (code < 0) {
            long result = hostCall();
            if (result >= 0)
                return result;
            int error = errno;
            KeepFailureReason(error);
            code = CriticalCode(error, access);
            if (code < 0 && check == DriveCheck::AfterFailure && DriveNotReady(drive)) {
                code = kDriveNotReady;
                KeepFailureReason("the drive's directory is missing");
            }
            errno = error;
            if (code < 0)
                return result;
        }
        if (AskHandler(drive, code, access) != kCriticalRetry) {
            errno = ECANCELED;
            return -1;
        }
    }
}

namespace test {

void SetDriveFault(char drive, int errorCode)
{
    if (drive >= 'a' && drive <= 'z')
        drive = static_cast<char>(drive - 'a' + 'A');
    if (drive >= 'A' && drive <= 'Z')
        driveFaults[drive - 'A'] = errorCode < 0 ? 0 : errorCode + 1;
}

void ClearDriveFaults()
{
    for (auto& fault : driveFaults)
        fault = 0;
}

} // namespace test
} // namespace dos
