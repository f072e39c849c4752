// Files served from memory for the fuzz targets: a DOS path whose content a
// test sets is opened as an anonymous memory file, without the drive's
// directory, so that each input costs no file system work.
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <map>
#include <mutex>
#include <string>

#include "platform/dos/DosFile.h"
#include "platform/dos/Stream.h"
#include "platform/host/DriveMap.h"

namespace dos {
namespace {

std::mutex memoryLock;
std::map<std::string, int> memoryFiles; // full upper-case DOS path -> memory file

std::string Key(const char* dosPath)
{
    std::string key = host::FullDosPath(dosPath);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

int OpenMemoryFile(const char* dosPath, bool truncate)
{
    std::lock_guard guard(memoryLock);
    if (memoryFiles.empty() || !dosPath)
        return -1;
    auto found = memoryFiles.find(Key(dosPath));
    if (found == memoryFiles.end())
        return -1;
    if (truncate && ::ftruncate(found->second, 0) != 0)
        return -1;
    return ::dup(found->second);
}

namespace test {

void SetMemoryFile(const char* dosPath, const void* data, size_t size)
{
    std::lock_guard guard(memoryLock);
    int& fd = memoryFiles[Key(dosPath)];
    if (fd <= 0)
        fd = ::memfd_create("vxn-memory-file", MFD_CLOEXEC);
    if (::ftruncate(fd, 0) != 0)
        return;
    for (size_t done = 0; done < size;) {
        ssize_t n = ::pwrite(fd, static_cast<const char*>(data) + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

void ClearMemoryFiles()
{
    std::lock_guard guard(memoryLock);
    for (auto& [path, fd] : memoryFiles)
        ::close(fd);
    memoryFiles.clear();
}

} // namespace test
} // namespace dos
