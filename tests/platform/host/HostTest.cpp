/*
 * Checks where host settings come from, how they shape the machine profile, and how drive letters
 * and DOS paths map to host directories. Settings, drives and the program directory are state of
 * the whole process, so the fixture clears them around each test. Settings are given through an
 * INI file, the environment or a test override, and the results are read back through the public
 * functions.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/host/DriveMap.h"
#include "platform/host/Settings.h"

namespace {

class HostTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        std::random_device random;
        dir = std::filesystem::temp_directory_path() /
              ("vxn-host-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
        host::test::ClearSettings();
        host::test::ResetDrives();
    }
    void TearDown() override
    {
        host::test::ClearSettings();
        host::test::ResetDrives();
        host::test::SetProgramDirectory("");
        std::filesystem::remove_all(dir);
    }
    // Puts the INI file in the test's directory and then makes that the program directory, where
    // the settings are looked up.
    void WriteIni(const std::string& text)
    {
        std::ofstream(dir / "vxnhost.ini") << text;
        host::test::SetProgramDirectory(dir.string());
    }
};

// Sets an environment variable for one test.
struct ScopedEnvironment {
    std::string name;
    // A null value removes the variable, while "" sets it to an empty string. The difference
    // matters below, because an empty variable still hides the INI entry.
    ScopedEnvironment(const std::string& name, const char* value) : name(name)
    {
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }
    // The variable is unset at the end of the scope, whatever it held before.
    ~ScopedEnvironment() { ::unsetenv(name.c_str()); }
};

TEST_F(HostTest, EnvironmentWinsOverTheIniFileAndTestSettingsOverBoth)
{
    // The text mixes a comment, spaces around the equals sign, a lower-case key, an empty line and
    // a line without an equals sign; the valid entries must still be found.
    WriteIni("; station PC\r\nVXN_COM1 = sim\r\nvxn_lpt1=|lp\r\n\r\nVXN_COM2=/dev/ttyS1\r\nbroken line\r\n");
    ScopedEnvironment com1("VXN_COM1", "/dev/ttyUSB0");
    ScopedEnvironment com2("VXN_COM2", "");
    ScopedEnvironment code("VXN_PROGMODE_CODE", nullptr);
    EXPECT_EQ(host::Setting("VXN_COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(host::Setting("VXN_LPT1"), "|lp");
    EXPECT_FALSE(host::HasSetting("VXN_COM2")); // set empty in the environment: unset
    EXPECT_FALSE(host::HasSetting("VXN_PROGMODE_CODE"));
    host::test::SetSetting("VXN_COM1", "sim:quiet");
    // An empty override works like an empty environment variable: it hides the INI value |lp, and
    // the setting counts as not set.
    host::test::SetSetting("VXN_LPT1", "");
    EXPECT_EQ(host::Setting("VXN_COM1"), "sim:quiet");
    EXPECT_FALSE(host::HasSetting("VXN_LPT1"));
}

struct ProfileCase {
    const char* name;
    const char* value;
    host::MachineProfile expected;
};

TEST_F(HostTest, MachineProfileTakesValidSettingsAndKeepsDefaultsOtherwise)
{
    host::MachineProfile defaults;
    // Starts from the defaults and changes one field, so each case also proves that the other
    // fields stay untouched.
    auto with = [&](auto change) {
        host::MachineProfile profile = defaults;
        change(profile);
        return profile;
    };
    // The minor version is kept in hundredths, so 3.3 gives 30. A value that is malformed, out of
    // range or unknown, such as six, 4096 or hercules, leaves the defaults.
    const ProfileCase cases[] = {
        {"VXN_DOS_VERSION", "5.0", with([](auto& p) { p.dosMajor = 5, p.dosMinor = 0; })},
        {"VXN_DOS_VERSION", "3.3", with([](auto& p) { p.dosMajor = 3, p.dosMinor = 30; })},
        {"VXN_DOS_VERSION", "six", defaults},
        {"VXN_MEMORY_KB", "512", with([](auto& p) { p.memoryKb = 512; })},
        {"VXN_MEMORY_KB", "4096", defaults},
        {"VXN_FLOPPIES", "0", with([](auto& p) { p.floppies = 0; })},
        {"VXN_VIDEO", "mda", with([](auto& p) { p.video = "mda"; })},
        {"VXN_VIDEO", "hercules", defaults},
        {"VXN_CODEPAGE", "850", with([](auto& p) { p.codePage = 850; })},
    };
    for (const ProfileCase& c : cases) {
        // Without clearing, the setting of an earlier case would still apply to the next one.
        host::test::ClearSettings();
        host::test::SetSetting(c.name, c.value);
        host::MachineProfile profile = host::Machine();
        EXPECT_EQ(profile.dosMajor, c.expected.dosMajor) << c.name << "=" << c.value;
        EXPECT_EQ(profile.dosMinor, c.expected.dosMinor) << c.name << "=" << c.value;
        EXPECT_EQ(profile.memoryKb, c.expected.memoryKb) << c.name << "=" << c.value;
        EXPECT_EQ(profile.floppies, c.expected.floppies) << c.name << "=" << c.value;
        EXPECT_EQ(profile.video, c.expected.video) << c.name << "=" << c.value;
        EXPECT_EQ(profile.codePage, c.expected.codePage) << c.name << "=" << c.value;
    }
    host::test::ClearSettings();
    EXPECT_EQ(host::Machine().dosMinor, 22);
}

TEST_F(HostTest, DriveSettingsMapLettersAndDriveCDefaultsUnderHome)
{
    // HOME points into the test's directory, so the default drive is never made in the real home
    // directory.
    ScopedEnvironment home("HOME", dir.c_str());
    ScopedEnvironment driveC("VXN_DRIVE_C", nullptr);
    EXPECT_EQ(host::DriveRoot('c'), (dir / ".vxn/drive_c").string());
    EXPECT_FALSE(std::filesystem::exists(dir / ".vxn")) << "asking for a drive made its directory";
    // Only this call creates the directory; DriveRoot merely names it.
    host::MakeDefaultDriveC();
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".vxn/drive_c"));
    host::test::SetSetting("VXN_DRIVE_D", (dir / "floppy/").string());
    // The trailing slash is dropped, and the root is reported although the directory was never
    // created.
    EXPECT_EQ(host::DriveRoot('D'), (dir / "floppy").string());
    EXPECT_FALSE(host::DriveExists('E'));
    EXPECT_EQ(host::HostPath("E:\\FILE"), "");
}

TEST_F(HostTest, HostAndDosPathsStayInsideTheDrive)
{
    std::filesystem::create_directories(dir / "Vxn48");
    host::test::MapDrive('D', dir.string());
    // An existing directory keeps its host spelling, while parts that do not exist yet become
    // upper case.
    EXPECT_EQ(host::HostPath("D:\\vxn48\\new.dat"), (dir / "Vxn48/NEW.DAT").string());
    // A .. at the root has nothing to remove and is dropped, so the path stays below the drive's
    // directory.
    EXPECT_EQ(host::HostPath("D:\\..\\..\\etc\\passwd"), (dir / "ETC/PASSWD").string());
    EXPECT_EQ(host::HostPath("D:\\NEW\\sub\\x"), (dir / "NEW/SUB/X").string());
    EXPECT_EQ(host::DosPath((dir / "Vxn48/config.vxn").string()), "D:\\VXN48\\CONFIG.VXN");
    // The single dot disappears and b\.. cancels out, leaving A\C.
    EXPECT_EQ(host::FullDosPath("d:\\a\\.\\b\\..\\c"), "D:\\A\\C");
}

TEST_F(HostTest, ProgramOutsideEveryDriveIsSeenThroughAFreeDrive)
{
    host::test::SetProgramDirectory(dir.string());
    // Takes every letter from A to Y, so that Z is the only one left for the program's directory.
    for (char drive = 'A'; drive < 'Z'; ++drive)
        host::test::MapDrive(drive, "/nonexistent-drive");
    ScopedEnvironment driveZ("VXN_DRIVE_Z", nullptr);
    std::string dosPath = host::ProgramDosPath();
    // The path back to the host is only meaningful if Z: was chosen, so the test stops here
    // otherwise.
    ASSERT_EQ(dosPath.substr(0, 3), "Z:\\");
    std::string hostPath = host::HostPath(dosPath);
    EXPECT_EQ(std::filesystem::path(hostPath).parent_path(), dir);
}

} // namespace
