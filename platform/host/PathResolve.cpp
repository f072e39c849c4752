// DOS paths to host paths: drive, current directory, case-insensitive names.
#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/host/DriveMap.h"
#include "platform/host/NameCase.h"

namespace host {
namespace {

bool HasDrive(const std::string& dosPath)
{
    return dosPath.size() >= 2 && dosPath[1] == ':' && UpperAscii(dosPath[0]) >= 'A' && UpperAscii(dosPath[0]) <= 'Z';
}

void AppendElements(std::string_view path, std::vector<std::string>& elements)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view element = path.substr(start, end - start);
        if (element == "..") {
            if (!elements.empty())
                elements.pop_back();
        } else if (!element.empty() && element != ".") {
            elements.emplace_back(element);
        }
        start = end + 1;
    }
}

// The elements of the absolute path on the drive, "." and ".." applied.
std::vector<std::string> PathElements(const std::string& dosPath, char drive)
{
    std::string_view rest(dosPath);
    if (HasDrive(dosPath))
        rest.remove_prefix(2);
    std::vector<std::string> elements;
    if (rest.empty() || (rest[0] != '\\' && rest[0] != '/'))
        AppendElements(CurrentDirectory(drive), elements);
    AppendElements(rest, elements);
    return elements;
}

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : "";
}

// A real directory path and the rest of a path after it ("/name...").
std::string Joined(const std::string& directory, const std::string& rest)
{
    return (directory == "/" ? "" : directory) + rest;
}

// The real path of a host path whose last elements may be missing (or not
// reachable): those stay as named. Empty when an element that is there
// cannot be resolved (a link that leads nowhere, a loop).
std::string RealPathOfPossiblyMissing(std::string path)
{
    std::string missing; // the elements after path that are not there: "/name..."
    for (;;) {
        std::string real = RealPath(path);
        struct stat info;
        size_t slash = path.rfind('/');
        if (!real.empty() || ::lstat(path.c_str(), &info) == 0 || slash == std::string::npos)
            return real.empty() || missing.empty() ? real : Joined(real, missing);
        missing = path.substr(slash) + missing;
        if (slash == 0)
            return missing;
        path.resize(slash);
    }
}

} // namespace

bool InsideDrive(char drive, const std::string& hostPath, bool followLast)
{
    std::string root = RealPath(DriveRoot(drive));
    size_t slash = hostPath.rfind('/');
    if (root.empty() || slash == std::string::npos)
        return false;
    std::string real = RealPathOfPossiblyMissing(followLast ? hostPath : slash == 0 ? "/" : hostPath.substr(0, slash));
    if (!followLast && !real.empty())
        real = Joined(real, hostPath.substr(slash));
    return !real.empty() && (root == "/" || real == root || real.starts_with(root + "/"));
}

std::string FindEntryIgnoringCase(const std::string& hostDir, const std::string& name)
{
    struct stat info;
    if (name.empty())
        return "";
    if (::lstat((hostDir + "/" + name).c_str(), &info) == 0)
        return name;
    DIR* dir = ::opendir(hostDir.c_str());
    if (!dir)
        return "";
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view entryName(entry->d_name);
        if (SameNameIgnoringCase(entryName, name) && (best.empty() || entryName < best))
            best = entryName;
    }
    ::closedir(dir);
    return best;
}

std::string HostPath(const std::string& dosPath)
{
    char drive = DriveOfPath(dosPath);
    std::string host = DriveRoot(drive);
    if (host.empty())
        return "";
    bool existing = true; // every element so far exists on the host
    for (const std::string& element : PathElements(dosPath, drive)) {
        std::string name = existing ? FindEntryIgnoringCase(host, element) : "";
        if (name.empty()) {
            existing = false;
            name = UpperCase(element);
        }
        host += (host == "/" ? "" : "/") + name;
    }
    return host;
}

std::string FullDosPath(const std::string& dosPath)
{
    char drive = DriveOfPath(dosPath);
    std::string full = std::string(1, drive) + ":";
    std::vector<std::string> elements = PathElements(dosPath, drive);
    if (elements.empty())
        return full + "\\";
    for (const std::string& element : elements)
        full += "\\" + UpperCase(element);
    return full;
}

} // namespace host
