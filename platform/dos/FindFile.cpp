// Find first and find next. A search lists the directory once, in name
// order; host names that are no valid 8.3 names are not seen. The search is
// kept by number in the reserved bytes of find_t.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

#include "platform/dos/DosAttributes.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/DriveAccess.h"
#include "platform/dos/FileNamePattern.h"
#include "platform/host/DriveMap.h"
#include "platform/host/NameCase.h"

namespace dos {
namespace {

constexpr unsigned kNoMoreFiles = 18;
constexpr size_t kMaxSearches = 64; // searches never finished are dropped, oldest first

struct Search {
    char drive;
    std::string hostDir;
    std::vector<std::string> names; // host names that match the pattern
    size_t next = 0;
    unsigned attrib;
};

std::mutex searchLock;
std::map<uint32_t, Search> searches;
uint32_t lastSearch = 0;

// The matching 8.3 names of a host directory, one host entry per DOS name
// (the one that case-insensitive resolution picks).
std::vector<std::string> MatchingNames(DIR* dir, const FcbName& pattern)
{
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        auto fcb = FcbFormOfName(entry->d_name);
        if (fcb && MatchesPattern(*fcb, pattern))
            names.emplace_back(entry->d_name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string upperA = host::UpperCase(a), upperB = host::UpperCase(b);
        return upperA != upperB ? upperA < upperB : a < b;
    });
    names.erase(
        std::unique(names.begin(), names.end(),
                    [](const std::string& a, const std::string& b) { return host::SameNameIgnoringCase(a, b); }),
        names.end());
    return names;
}

void SetDateAndTime(time_t modified, find_t* result)
{
    tm local;
    localtime_r(&modified, &local);
    if (local.tm_year < 80) { // before 1980: the earliest DOS date
        result->wr_time = 0;
        result->wr_date = (1 << 5) | 1;
        return;
    }
    result->wr_time = (local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2);
    result->wr_date = ((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday;
}

// Fills the result from the next entry of the search that its attributes let
// through. False at the end.
bool NextEntry(Search& search, find_t* result)
{
    constexpr unsigned kSpecial = _A_HIDDEN | _A_SYSTEM | _A_SUBDIR;
    while (search.next < search.names.size()) {
        const std::string& name = search.names[search.next++];
        std::string hostPath = search.hostDir + "/" + name;
        struct stat info;
        if (::stat(hostPath.c_str(), &info) != 0)
            continue;
        unsigned attrib = AttributesOf(hostPath, info);
        if ((attrib & kSpecial & ~search.attrib) != 0)
            continue;
        result->attrib = static_cast<char>(attrib);
        SetDateAndTime(info.st_mtime, result);
        result->size = static_cast<long>(info.st_size);
        std::string dosName = host::UpperCase(name);
        std::strncpy(result->name, dosName.c_str(), sizeof result->name - 1);
        result->name[sizeof result->name - 1] = '\0';
        return true;
    }
    return false;
}

uint32_t SearchNumber(const find_t* result)
{
    uint32_t number;
    std::memcpy(&number, result->reserved, sizeof number);
    return number;
}

// Continues a search: 0, or 18 when it has no more entries (and is ended).
unsigned Continue(uint32_t number, find_t* result)
{
    std::lock_guard guard(searchLock);
    auto found = searches.find(number);
    if (found == searches.end())
        return kNoMoreFiles;
    if (NextEntry(found->second, result))
        return 0;
    searches.erase(found);
    return kNoMoreFiles;
}

} // namespace

unsigned _dos_findfirst(const char* pattern, unsigned attrib, find_t* result)
{
    if (!pattern || !result)
        return 2;
    std::string path(pattern);
    size_t split = path.find_last_of("\\/");
    if (split == std::string::npos && path.size() >= 2 && path[1] == ':')
        split = 1;
    std::string dirPart = split == std::string::npos ? "" : path.substr(0, split + 1);
    auto fcbPattern = FcbFormOfPattern(split == std::string::npos ? path : path.substr(split + 1));
    if (!fcbPattern)
        return kNoMoreFiles;

    Search search{host::DriveOfPath(path), "", {}, 0, attrib};
    std::string hostDir;
    long listed = RunOnPath(dirPart.c_str(), Access::Read, hostDir, [&](const std::string& dir) -> long {
        DIR* handle = ::opendir(dir.c_str());
        if (!handle)
            return -1;
        search.names = MatchingNames(handle, *fcbPattern);
        ::closedir(handle);
        return 0;
    });
    if (listed < 0)
        return errno == ENOENT || errno == ENOTDIR ? 3 : DosErrorCode(errno);
    search.hostDir = hostDir;

    std::lock_guard guard(searchLock);
    uint32_t number = ++lastSearch;
    if (searches.size() >= kMaxSearches)
        searches.erase(searches.begin());
    if (!NextEntry(search, result))
        return kNoMoreFiles;
    std::memcpy(result->reserved, &number, sizeof number);
    searches.emplace(number, std::move(search));
    return 0;
}

unsigned _dos_findnext(find_t* result)
{
    if (!result)
        return kNoMoreFiles;
    uint32_t number = SearchNumber(result);
    char drive;
    {
        std::lock_guard guard(searchLock);
        auto found = searches.find(number);
        if (found == searches.end())
            return kNoMoreFiles;
        drive = found->second.drive;
    }
    if (RunOnDrive(
            drive, Access::Read, [] { return 0L; }, DriveCheck::BeforeCall) < 0)
        return DosErrorCode(errno);
    return Continue(number, result);
}

} // namespace dos
