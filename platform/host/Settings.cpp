/*
 * Looks a setting up in order: test settings, environment, then the INI file in the program
 * directory. That directory and the file's contents are found on first use and kept; settingsLock
 * guards them and the test settings. The test functions replace the directory or drop the kept
 * contents, so the next lookup that gets as far as the file reads it again.
 */
#include "platform/host/Settings.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "platform/host/NameCase.h"

namespace host {
namespace {

std::mutex settingsLock;
std::map<std::string, std::string> testSettings;
std::string programDirectory;                                  // empty until first asked
// Without a value the file has not been read yet; an empty map means it was missing or had no
// settings, and it is not searched for again.
std::optional<std::map<std::string, std::string>> iniSettings; // of the current program directory

std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Resolves links to an absolute path; empty when the path cannot be resolved.
std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string ExecutableDirectory()
{
    const std::string program = ProgramFile();
    if (program.empty())
        return ".";
    size_t slash = program.rfind('/');
    // A program directly under the root has its only slash at 0, where substr would give an empty
    // directory.
    return slash == 0 ? "/" : program.substr(0, slash);
}

// NAME=value lines; blank lines and lines starting with ';' or '#' are skipped.
std::map<std::string, std::string> ReadIniFile()
{
    // The caller holds settingsLock and has already set programDirectory.
    std::map<std::string, std::string> values;
    const std::string& dir = programDirectory;
    std::string name = FindEntryIgnoringCase(dir, "VXNHOST.INI");
    if (name.empty())
        return values;
    std::ifstream file(dir + "/" + name);
    std::string line;
    while (std::getline(file, line)) {
        line = Trim(line);
        size_t equals = line.find('=');
        if (line.empty() || line[0] == ';' || line[0] == '#' || equals == std::string::npos)
            continue;
        // Splits at the first '=', so a value may contain more of them. " vxn_video = cga" is
        // stored as VXN_VIDEO with "cga"; of repeated names the last line wins.
        values[UpperCase(Trim(line.substr(0, equals)))] = Trim(line.substr(equals + 1));
    }
    return values;
}

} // namespace

std::string ProgramFile()
{
    // VXN_PROGRAM comes from the environment only: VXNHOST.INI lies in the
    // directory it names.
    if (const char* launcher = std::getenv("VXN_PROGRAM"); launcher && *launcher) {
        std::string path = RealPath(launcher);
        // A launcher path that cannot be resolved is used as it was given.
        return path.empty() ? std::string(launcher) : path;
    }
    return RealPath("/proc/self/exe");
}

std::string ProgramDirectory()
{
    std::lock_guard guard(settingsLock);
    if (programDirectory.empty())
        programDirectory = ExecutableDirectory();
    return programDirectory;
}

std::string Setting(const std::string& name)
{
    {
        std::lock_guard guard(settingsLock);
        // An empty test value is returned too, which hides the environment and the file.
        if (auto found = testSettings.find(name); found != testSettings.end())
            return found->second;
    }
    // A variable that is set but empty also ends the search here, so it switches off a line of the
    // file.
    if (const char* value = std::getenv(name.c_str()))
        return value;
    std::lock_guard guard(settingsLock);
    // ProgramDirectory() would take settingsLock a second time and the mutex is not recursive, so
    // its step is repeated here.
    if (programDirectory.empty())
        programDirectory = ExecutableDirectory();
    if (!iniSettings)
        iniSettings = ReadIniFile();
    // Names from the file are kept in upper case, so only an upper-case name can match one.
    auto found = iniSettings->find(name);
    return found == iniSettings->end() ? std::string() : found->second;
}

bool HasSetting(const std::string& name) { return !Setting(name).empty(); }

namespace test {

void SetSetting(const std::string& name, const std::string& value)
{
    std::lock_guard guard(settingsLock);
    testSettings[name] = value;
}

void ClearSettings()
{
    std::lock_guard guard(settingsLock);
    testSettings.clear();
    iniSettings.reset();
}

void SetProgramDirectory(const std::string& hostDir)
{
    std::lock_guard guard(settingsLock);
    programDirectory = hostDir.empty() ? ExecutableDirectory() : hostDir;
    // The kept contents belong to the former directory.
    iniSettings.reset();
}

} // namespace test
} // namespace host
