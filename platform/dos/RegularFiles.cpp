// Only regular files are opened as files: a FIFO, a device, a socket or a
// directory where a file belongs is refused before anything opens it (so no
// open blocks on a FIFO with no writer and no serial line sees its DTR
// raised), and again after the open, for an entry swapped in between.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/DosAttributes.h"
#include "platform/dos/DriveAccess.h"
#include "platform/dos/Stream.h"

namespace dos {
namespace {

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return S_ISREG(mode) ? nullptr : "not a regular file";
}

// Access denied, as DOS refuses a device or directory name (a directory says
// so as the host's reason).
long Refuse(int descriptor, mode_t mode = 0)
{
    if (descriptor >= 0)
        ::close(descriptor);
    errno = S_ISDIR(mode) ? EISDIR : EACCES;
    return -1;
}

} // namespace

long OpenRegularFile(const std::string& hostPath, int flags, mode_t creationMode)
{
    const bool writing = (flags & (O_WRONLY | O_RDWR)) != 0;
    struct stat info;
    if (::stat(hostPath.c_str(), &info) == 0 && (KindOf(info.st_mode) || (writing && IsReadOnly(info))))
        return Refuse(-1, info.st_mode);
    int descriptor = ::open(hostPath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, creationMode);
    if (descriptor < 0)
        return errno == EISDIR ? -1 : errno == ENXIO || errno == EWOULDBLOCK ? Refuse(-1) : -1;
    if (::fstat(descriptor, &info) != 0 || KindOf(info.st_mode))
        return Refuse(descriptor, info.st_mode);
    int status = ::fcntl(descriptor, F_GETFL);
    if (status < 0 || ::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0)
        return Refuse(descriptor);
    return descriptor;
}

const char* SpecialFileKind(const char* dosPath)
{
    const std::string hostPath = dosPath ? HostEntryPath(dosPath) : std::string();
    struct stat info;
    if (hostPath.empty() || ::stat(hostPath.c_str(), &info) != 0)
        return nullptr;
    return KindOf(info.st_mode);
}

} // namespace dos
