/*
 * Maps DOS drive letters to host directories and keeps the current drive and each drive's current
 * directory. DriveRoot decides what a letter stands for, looking it up afresh on each call, and
 * the existence checks and DosPath build on its answer, where an empty string means no such drive.
 * DosPath goes the other way by comparing a resolved host path with the root of every letter. The
 * maps and current values share one non-recursive mutex, so no function here may call another that
 * locks while it holds it.
 */
#include "platform/host/DriveMap.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/host/NameCase.h"
#include "platform/host/Settings.h"

namespace host {
namespace {

std::mutex driveLock;
std::map<char, std::string> testDrives;    // present: replaces every other mapping
std::map<char, std::string> defaultDrives; // used when no setting maps the drive
char currentDrive = 'C';
std::array<std::string, 26> currentDirectories; // empty: the root

bool IsDriveLetter(char drive) { return drive >= 'A' && drive <= 'Z'; }

// An absolute host directory without a trailing slash.
std::string HostDirectory(std::string dir)
{
    // If getcwd fails, a relative directory stays relative.
    if (!dir.empty() && dir[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd))
            dir = std::string(cwd) + "/" + dir;
    }
    // The size check keeps "/" itself from becoming empty, which would read as an unmapped drive.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string HomeDirectory()
{
    // A HOME that is set but empty counts as unset and falls back to the user database.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// $HOME/.vxn/drive_c; only the installer makes it (MakeDefaultDriveC).
std::string DefaultDriveC()
{
    std::string home = HomeDirectory();
    return home.empty() ? "" : HostDirectory(home) + "/.vxn/drive_c";
}

std::string CanonicalPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : "";
}

} // namespace

// The first source that has the letter wins: test mapping, setting, default mapping, then the
// built-in directory for C.
std::string DriveRoot(char drive)
{
    drive = UpperAscii(drive);
    if (!IsDriveLetter(drive))
        return "";
    {
        // An entry with an empty directory also ends the search, so a test can hide a drive that a
        // setting maps.
        std::lock_guard guard(driveLock);
        if (auto found = testDrives.find(drive); found != testDrives.end())
            return found->second;
    }
    std::string setting = Setting(std::string("VXN_DRIVE_") + drive);
    if (!setting.empty())
        return HostDirectory(setting);
    {
        std::lock_guard guard(driveLock);
        if (auto found = defaultDrives.find(drive); found != defaultDrives.end())
            return found->second;
    }
    return drive == 'C' ? DefaultDriveC() : "";
}

bool DriveExists(char drive) { return !DriveRoot(drive).empty(); }

void MakeDefaultDriveC()
{
    // A drive C mapped elsewhere is left alone. Failure to create the directory is not reported;
    // DriveDirectoryExists shows the outcome.
    const std::string root = DriveRoot('C');
    if (root != DefaultDriveC())
        return;
    std::error_code error;
    std::filesystem::create_directories(root, error);
}

bool DriveDirectoryExists(char drive)
{
    std::error_code error;
    std::string root = DriveRoot(drive);
    return !root.empty() && std::filesystem::is_directory(root, error);
}

char DriveOfPath(const std::string& dosPath)
{
    if (dosPath.size() >= 2 && dosPath[1] == ':' && IsDriveLetter(UpperAscii(dosPath[0])))
        return UpperAscii(dosPath[0]);
    return CurrentDrive();
}

// Resolves links in the parent only, so a last element that is a link keeps its own name. The
// deepest root holding the path wins: with C at /h/c and D at /h/c/g, /h/c/g/sub/a.txt gives
// D:\SUB\A.TXT.
std::string DosPath(const std::string& hostPath)
{
    // The parent must exist; the last element need not.
    size_t slash = hostPath.rfind('/');
    std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
    std::string canonical = CanonicalPath(parent);
    if (canonical.empty())
        return "";
    if (slash != std::string::npos && slash + 1 < hostPath.size())
        canonical = (canonical == "/" ? "" : canonical) + "/" + hostPath.substr(slash + 1);
    char bestDrive = 0;
    size_t bestLength = 0;
    for (char drive = 'A'; drive <= 'Z'; ++drive) {
        std::string root = DriveRoot(drive);
        if (root.empty())
            continue;
        // The path has its links resolved, so the root must too or the prefixes would not match. A
        // root that is missing on the host is skipped.
        root = CanonicalPath(root);
        if (root.empty())
            continue;
        // The added slash stops /data from holding /database; a root of "/" already ends in one.
        bool holds = canonical == root || canonical.starts_with(root == "/" ? root : root + "/");
        // Only a longer root replaces the best one, so of two letters with the same root the
        // earlier is kept.
        if (holds && (bestDrive == 0 || root.size() > bestLength)) {
            bestDrive = drive;
            bestLength = root.size();
        }
    }
    if (bestDrive == 0)
        return "";
    // After root /h/c the rest starts with a slash, but after root "/" it does not, hence the
    // check below.
    std::string rest = canonical.substr(bestLength);
    if (!rest.empty() && rest[0] == '/')
        rest.erase(0, 1);
    for (char& c : rest)
        if (c == '/')
            c = '\\';
    return std::string(1, bestDrive) + ":\\" + UpperCase(rest);
}

std::string ProgramDosPath()
{
    std::string name = ProgramFile();
    // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    name = name.empty() ? "PROGRAM" : name.substr(name.rfind('/') + 1);
    std::string hostPath = ProgramDirectory() + "/" + name;
    std::string dosPath = DosPath(hostPath);
    if (!dosPath.empty())
        return dosPath;
    // A program directory outside every drive becomes the last free drive.
    for (char drive = 'Z'; drive >= 'A'; --drive) {
        if (DriveExists(drive))
            continue;
        // Registering the directory lets DosPath find it through this letter later.
        MapDefaultDrive(drive, ProgramDirectory());
        return std::string(1, drive) + ":\\" + UpperCase(name);
    }
    // Every letter is taken, so only the bare file name is left to return.
    return UpperCase(name);
}

char CurrentDrive()
{
    std::lock_guard guard(driveLock);
    return currentDrive;
}

void SetCurrentDrive(char drive)
{
    drive = UpperAscii(drive);
    if (!IsDriveLetter(drive))
        return;
    std::lock_guard guard(driveLock);
    currentDrive = drive;
}

std::string CurrentDirectory(char drive)
{
    drive = UpperAscii(drive);
    if (!IsDriveLetter(drive))
        return "\\";
    std::lock_guard guard(driveLock);
    const std::string& dir = currentDirectories[drive - 'A'];
    // The result is copied while the lock is still held.
    return dir.empty() ? "\\" : dir;
}

void SetCurrentDirectory(char drive, const std::string& dosDir)
{
    drive = UpperAscii(drive);
    if (!IsDriveLetter(drive))
        return;
    std::lock_guard guard(driveLock);
    currentDirectories[drive - 'A'] = dosDir;
}

void MapDefaultDrive(char drive, const std::string& hostDir)
{
    drive = UpperAscii(drive);
    if (!IsDriveLetter(drive))
        return;
    std::lock_guard guard(driveLock);
    defaultDrives[drive] = HostDirectory(hostDir);
}

namespace test {

void MapDrive(char drive, const std::string& hostDir)
{
    drive = UpperAscii(drive);
    if (!IsDriveLetter(drive))
        return;
    std::lock_guard guard(driveLock);
    testDrives[drive] = HostDirectory(hostDir);
    // The old current directory may not exist under the new root, so the drive starts at its root
    // again.
    currentDirectories[drive - 'A'].clear();
}

void ResetDrives()
{
    std::lock_guard guard(driveLock);
    testDrives.clear();
    defaultDrives.clear();
    currentDrive = 'C';
    for (std::string& dir : currentDirectories)
        dir.clear();
}

} // namespace test
} // namespace host
