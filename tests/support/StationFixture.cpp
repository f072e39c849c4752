/*
 * Builds and tears down the simulated DOS machine a test runs in. SetUp makes a randomly named
 * host directory, maps it as drive C:, replaces the screen, keyboard and clock with test ones and
 * then resets the program's globals; TearDown releases the database tables and deletes the
 * directory. The file helpers go through HostPath, so tests can name files by their DOS paths
 * below the drive.
 */
#include "tests/support/StationFixture.h"

#include <fstream>
#include <iterator>
#include <random>

#include "core/CommandLine.h"
#include "core/Configuration.h"
#include "core/FileAccess.h"
#include "core/MessageFormat.h"
#include "core/Station.h"
#include "database/DatabaseReading.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/CriticalError.h"
#include "platform/host/Clock.h"
#include "platform/host/DriveMap.h"
#include "platform/host/Settings.h"
#include "ui/StartupScreen.h"

// Not every start value is zero: CriticalErrorValue begins at -1 and StartupFreeLine at 2. A
// global left out here would carry its value from one test into the next.
void ResetCoreGlobals()
{
    OperatingMode = INTERACTIVE_MODE;
    ProgrammerCommand = 0;
    UserGroup = POS;
    CurrentDataSet = READ_WRITE_DATA_SET;
    CurrentProductName[0] = '\0';
    CurrentProductType = 0;
    DOSReturnCode = SUCCESSFUL_COMPLETION;
    InitErrors = 0;
    CriticalErrorValue = -1;
    OldPrintscrHandler = nullptr;
    PrintScreenFlag = 0;
    KeepaliveActive = 0;
    UserInterfaceInitialised = 0;
    AlertText[0] = '\0';
    LoggingEnabled = 0;
    CopyText(DatabaseFileDirectory, "C:\\");
    CopyText(DataFileDirectory, "C:\\");
    CopyText(LogFileDirectory, "C:\\");
    CopyText(InDataFilename, "INFILE.DAT");
    CopyText(OutDataFilename, "OUTFILE.DAT");
    DisplayMode = 0;
    ComPort = 0;
    LogCount = 0;
    StartupFreeLine = 2;
}

void StationFixture::SetUp()
{
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("vxn-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(root_ / "VXN48");
    host::test::ClearSettings();
    host::test::MapDrive('C', root_.string());
    host::test::SetProgramDirectory((root_ / "VXN48").string());
    dos::test::ClearDriveFaults();
    host::test::InterceptExit(true);
    // Drives count from 0 for A:, so 2 selects C:, which is mapped by now.
    dos::setdisk(2);
    dos::chdir("C:\\");
    bios::test::UseHeadlessScreen();
    bios::test::UseKeyQueue();
    host::test::UseVirtualClock();
    ResetCoreGlobals();
}

void StationFixture::TearDown()
{
    ReleaseDatabaseTables(); // a loaded database must not leak into the next test
    dos::test::ClearDriveFaults();
    dos::_harderr(nullptr);
    std::error_code ignored;
    // A test may have taken permissions away. The root comes first, or its entries could not be
    // read; each directory below gets its rights back before the iterator steps into it.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    for (auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path StationFixture::HostPath(const std::string& relative) const
{
    // VXN48\CONFIG.VXN becomes VXN48/CONFIG.VXN below root_. The path must not start with a
    // backslash: joining an absolute path would replace root_.
    std::string path = relative;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return root_ / path;
}

void StationFixture::WriteHostFile(const std::string& relative, const std::vector<uint8_t>& bytes) const
{
    std::ofstream out(HostPath(relative), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void StationFixture::WriteHostFile(const std::string& relative, const std::string& text) const
{
    WriteHostFile(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> StationFixture::ReadHostFile(const std::string& relative) const
{
    // A missing file reads as empty, just like a file of no bytes.
    std::ifstream in(HostPath(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void StationFixture::MakeHostDirectory(const std::string& relative) const
{
    std::filesystem::create_directories(HostPath(relative));
}
