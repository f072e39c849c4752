/*
 * Splits the DOS attribute byte over two places on the host: the owner's write permission decides
 * read-only, and an extended attribute keeps the byte itself. Reading merges the two, and the
 * permission and file type win over the stored byte. The two _dos_ calls run either direction
 * through RunOnPath, which resolves the path and handles device errors, and they turn errno into
 * DOS error codes.
 */
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/DosAttributes.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/DriveAccess.h"

namespace dos {
namespace {

constexpr const char* kAttributeName = "user.DOSATTRIB";
constexpr unsigned kSettable = _A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH;

// The byte of user.DOSATTRIB: Samba's "0x22", alone or at the start of its
// newer binary form. -1 when there is none.
int StoredAttributes(const std::string& hostPath)
{
    char value[64];
    ssize_t length = ::getxattr(hostPath.c_str(), kAttributeName, value, sizeof value - 1);
    // A failed getxattr returns -1 and falls under the length test too, as does a value that does
    // not fit in the buffer.
    if (length < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X'))
        return -1;
    value[length] = '\0';
    char* end;
    unsigned long attrib = std::strtoul(value + 2, &end, 16);
    // Parsing stops at the first character that is no hex digit, so a binary tail after "0x22" is
    // ignored and the result is 0x22. With no digit at all, end has not moved.
    return end == value + 2 ? -1 : static_cast<int>(attrib & 0xFF);
}

int WriteStoredAttributes(const std::string& hostPath, unsigned attrib)
{
    char value[8];
    int length = std::snprintf(value, sizeof value, "0x%x", attrib);
    if (::setxattr(hostPath.c_str(), kAttributeName, value, length, 0) == 0)
        return 0;
    // A file system without extended attributes counts as success, so that StoreAttributes still
    // goes on to apply read-only.
    return errno == ENOTSUP ? 0 : -1;
}

} // namespace

bool IsReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

unsigned AttributesOf(const std::string& hostPath, const struct stat& info)
{
    bool directory = S_ISDIR(info.st_mode);
    int stored = StoredAttributes(hostPath);
    unsigned attrib = stored >= 0 ? static_cast<unsigned>(stored) : directory ? 0u : _A_ARCH;
    // The stored copies of these two bits may be stale: a stored 0x21 on a file that is now
    // writable reads as 0x20.
    attrib &= ~(_A_RDONLY | _A_SUBDIR);
    if (directory)
        attrib |= _A_SUBDIR;
    if (IsReadOnly(info))
        attrib |= _A_RDONLY;
    return attrib;
}

// The extended attribute needs write permission: it is written while the
// file is writable, and read-only is applied last.
int StoreAttributes(const std::string& hostPath, unsigned attrib)
{
    struct stat info;
    if (::stat(hostPath.c_str(), &info) != 0)
        return -1;
    mode_t permissions = info.st_mode & 07777;
    if (::chmod(hostPath.c_str(), permissions | S_IWUSR) != 0)
        return -1;
    unsigned stored = (attrib & kSettable) | (S_ISDIR(info.st_mode) ? _A_SUBDIR : 0);
    if (WriteStoredAttributes(hostPath, stored) != 0) {
        // The chmod that restores the old permissions can overwrite errno, and the caller needs
        // the first error.
        int error = errno;
        ::chmod(hostPath.c_str(), permissions);
        errno = error;
        return -1;
    }
    // Read-only takes write permission from everyone, but clearing it gives it back to the owner
    // only: 0664 becomes 0444, then 0644.
    mode_t final = (attrib & _A_RDONLY) ? (permissions & ~mode_t(0222)) : (permissions | S_IWUSR);
    return ::chmod(hostPath.c_str(), final);
}

unsigned _dos_getfileattr(const char* path, unsigned* attrib)
{
    std::string hostPath;
    struct stat info;
    long result = RunOnPath(path, Access::Read, hostPath,
                            [&](const std::string& host) { return static_cast<long>(::stat(host.c_str(), &info)); });
    if (result < 0)
        return DosPathErrorCode(hostPath, errno);
    if (attrib)
        *attrib = AttributesOf(hostPath, info);
    return 0;
}

unsigned _dos_setfileattr(const char* path, unsigned attrib)
{
    if (attrib & ~kSettable)
        return 5;
    std::string hostPath;
    long result = RunOnPath(path, Access::Write, hostPath,
                            [&](const std::string& host) { return static_cast<long>(StoreAttributes(host, attrib)); });
    return result < 0 ? DosPathErrorCode(hostPath, errno) : 0;
}

} // namespace dos
