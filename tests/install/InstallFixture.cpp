/*
 * Builds a throwaway PC for each installer test and takes it down again. SetUp maps drives A: to
 * C: onto directories below a random root and resets the settings, screen, key queue and
 * allocation limit, which outlive a single test within the process. Tests then put a medium
 * together with WriteFile, ControlFile and Template, run it with Install and look at the outcome
 * through ReadFile. TearDown closes the control file and removes the root, so it must follow a
 * SetUp.
 */
#include "InstallFixture.h"

#include "install/ControlFile.h"
#include "install/InstallSettings.h"
#include "install/Installer.h"
#include "install/Machine.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "platform/bios/Video.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/DosMemory.h"
#include "platform/host/DriveMap.h"
#include "platform/host/ProgramExit.h"
#include "platform/host/Settings.h"

#include <fstream>
#include <iterator>
#include <map>
#include <random>

namespace fs = std::filesystem;

void InstallFixture::SetUp()
{
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's directories.
    std::random_device random;
    root = fs::temp_directory_path() / ("vxninst-test-" + std::to_string(random()) + std::to_string(random()));
    host::test::ClearSettings();
    for (char drive : {'A', 'B', 'C'}) {
        fs::create_directories(root / std::string(1, drive));
        host::test::MapDrive(drive, (root / std::string(1, drive)).string());
    }
    for (char drive = 'D'; drive <= 'Z'; ++drive)
        host::test::MapDrive(drive, "");
    host::test::SetSetting("VXN_COM1", "sim");
    host::test::SetSetting("VXN_COM2", "sim");
    host::SetCurrentDrive('C');
    bios::test::UseHeadlessScreen();
    bios::test::UseKeyQueue();
    bios::test::ResetVideo();
    // With interception on, the program's exit arrives as a ProgramExited exception, which Install
    // catches; otherwise it would end the whole test process.
    host::test::InterceptExit(true);
    dos::test::FailAllocationsAfter(-1);
    ResetSettings();
    // Sets the source drive and directory to A: for tests that call the installer's functions
    // without Install.
    NoteSource("A:\\VXNINST.EXE");
}

void InstallFixture::TearDown()
{
    CloseControlFile();
    host::test::InterceptExit(false);
    // Everything gets the owner's rights back first, since remove_all cannot empty a directory
    // that its owner may not write to.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root);
    host::test::ClearSettings();
}

fs::path InstallFixture::HostFile(char drive, const std::string& relative) const
{
    return root / std::string(1, drive) / relative;
}

// Missing parent directories are created, so a path such as "HELP.HLP/KEEP" turns HELP.HLP itself
// into a directory. An existing file is replaced.
void InstallFixture::WriteFile(char drive, const std::string& relative, const std::string& bytes) const
{
    fs::path path = HostFile(drive, relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, the same as an empty one.
std::string InstallFixture::ReadFile(char drive, const std::string& relative) const
{
    std::ifstream in(HostFile(drive, relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Message n of a language reads as its code and n, then its conversions: message 48 of ENG is
// "ENG48 %d %c". The record count is the number of lines divided by five, so the list must hold
// whole records.
std::string InstallFixture::ControlFile(const std::vector<std::string>& records, int languages)
{
    static const std::map<int, std::string> kConversions = {
        {9, " %s"},  {46, " %s %s"}, {47, " %d"}, {48, " %d %c"}, {56, " %d"}, {58, " %d"}, {59, " %d"},
        {73, " %c"}, {74, " %s"},    {75, " %s"}, {77, " %s"},    {78, " %s"}, {79, " %s"}, {80, " %s"}};
    // ENG, DEU, FRA, then L03, L04 and so on.
    std::vector<std::string> codes = {"ENG", "DEU", "FRA"};
    for (int i = 3; i < languages; ++i)
        codes.push_back("L" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    std::string text = "* test medium\n" + std::to_string(languages) + "\n";
    for (int i = 0; i < languages; ++i)
        text += codes[i] + "\n" + (i ? "850" : "437") + "\n";
    text += std::to_string(records.size() / 5) + "\n";
    for (const std::string& line : records)
        text += line + "\n";
    for (int i = 0; i < languages; ++i)
        text += codes[i] + "\n" + std::to_string(i + 1) + " " + codes[i] + "\nconfirm " + codes[i] + "\n";
    for (int i = 0; i < languages; ++i) {
        text += codes[i] + " messages\n";
        for (int n = 0; n < 83; ++n) {
            auto conversion = kConversions.find(n);
            text += codes[i] + std::to_string(n) + (conversion == kConversions.end() ? "" : conversion->second) + "\n";
        }
    }
    return text;
}

// A valid template is 271 bytes: the marker, the user group, then zeros. Tests spoil one of these
// to have it refused.
std::string InstallFixture::Template(int userGroup)
{
    std::string config(271, '\0');
    config[0] = 0x1A;
    config[1] = static_cast<char>(userGroup);
    return config;
}

int InstallFixture::Install(const char* keys, const char* programPath)
{
    bios::test::PushKeys(keys);
    try {
        return RunInstallation(programPath);
    } catch (const host::test::ProgramExited& exited) {
        return 1000 + exited.status;
    }
}
