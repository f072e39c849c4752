/*
 * Checks how LoadConfigurationDataFile turns the binary CONFIG.VXN into the station's global
 * settings, and how UpdatePortInConfigFile changes the port in that file. A test fills a
 * ConfigFields, ConfigBytes lays it out byte for byte, and the fixture's Load writes it to the
 * host directory, sets the operating mode and runs the loader. Outcomes show in the return value,
 * in the exit code DOSReturnCode and in the flags of InitErrors. The last two are globals, so
 * ResetCoreGlobals goes between loads whose codes are compared; otherwise a code from an earlier
 * load could pass for the new one.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Configuration.h"
#include "core/Station.h"
#include "platform/bios/Console.h"
#include "platform/dos/DosFile.h"
#include "platform/host/Settings.h"
#include "tests/support/StationFixture.h"

namespace {

// The defaults describe a file that loads without errors once the directories made in SetUp exist,
// so a test changes just the field it is about.
struct ConfigFields {
    int marker = 0x1A;
    int group = MANUFACTURING;
    int logging = 1;
    std::string database = "C:\\DB\\";
    std::string data = "C:\\DATA\\";
    std::string log = "C:\\LOG\\";
    std::string in = "IN.DAT";
    std::string out = "OUT.DAT";
    int display = 3;
    int port = 1;
};

// The file has no padding: 3 single bytes, three fields of 80, two of 13 and 2 more bytes, 3 + 240
// + 26 + 2 = 271. The port is therefore the byte at index 270.
std::vector<uint8_t> ConfigBytes(const ConfigFields& f)
{
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(f.marker), static_cast<uint8_t>(f.group),
                                  static_cast<uint8_t>(f.logging)};
    // Copies at most size characters into a zero-filled field. A shorter text is followed by
    // zeros, but one that fills the field, such as 13 characters in a field of 13, gets no
    // terminator.
    auto text = [&](const std::string& s, size_t size) {
        std::vector<uint8_t> field(size, 0);
        std::memcpy(field.data(), s.data(), std::min(s.size(), size));
        bytes.insert(bytes.end(), field.begin(), field.end());
    };
    text(f.database, 80);
    text(f.data, 80);
    text(f.log, 80);
    text(f.in, 13);
    text(f.out, 13);
    bytes.push_back(static_cast<uint8_t>(f.display));
    bytes.push_back(static_cast<uint8_t>(f.port));
    return bytes;
}

class ConfigurationTest : public StationFixture {
protected:
    // The directories match the paths in ConfigFields. The loader checks that they exist, so
    // without them even the default fields would give errors or warnings.
    void SetUp() override
    {
        StationFixture::SetUp();
        MakeHostDirectory("DB");
        MakeHostDirectory("DATA");
        MakeHostDirectory("LOG");
    }
    // Leaves the globals as they are, apart from the operating mode; resetting them is up to the
    // caller.
    int Load(const ConfigFields& fields, int mode)
    {
        WriteHostFile("VXN48/CONFIG.VXN", ConfigBytes(fields));
        OperatingMode = mode;
        return LoadConfigurationDataFile();
    }
};

TEST_F(ConfigurationTest, ReadsEveryField)
{
    ASSERT_EQ(Load({}, COMMAND_MODE), 0);
    EXPECT_EQ(UserGroup, MANUFACTURING);
    EXPECT_EQ(LoggingEnabled, 1);
    EXPECT_STREQ(DatabaseFileDirectory, "C:\\DB\\");
    EXPECT_STREQ(DataFileDirectory, "C:\\DATA\\");
    EXPECT_STREQ(LogFileDirectory, "C:\\LOG\\");
    EXPECT_STREQ(InDataFilename, "IN.DAT");
    EXPECT_STREQ(OutDataFilename, "OUT.DAT");
    EXPECT_EQ(DisplayMode, 3);
    EXPECT_EQ(ComPort, 1);
    EXPECT_EQ(DOSReturnCode, 0);
    EXPECT_EQ(InitErrors, 0);
}

// Each kind of damage must give the same pair of codes in both modes. The first case drops the
// port byte, which leaves 270 of 271 bytes.
TEST_F(ConfigurationTest, UnreadableFilesStopWithTheirCodes)
{
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"270 bytes",
         [] {
             auto b = ConfigBytes({});
             b.pop_back();
             return b;
         }()},
        {"wrong marker", ConfigBytes({.marker = 0x1B})},
        {"group 4", ConfigBytes({.group = 4})},
        {"empty", {}},
    };
    for (auto& c : cases)
        for (int mode : {COMMAND_MODE, INTERACTIVE_MODE}) {
            // The reset comes before the mode is set, so it cannot undo the mode chosen for this
            // turn.
            ResetCoreGlobals();
            OperatingMode = mode;
            WriteHostFile("VXN48/CONFIG.VXN", c.bytes);
            EXPECT_EQ(LoadConfigurationDataFile(), RESULT_CONFIG_FILE_INVALID) << c.what;
            EXPECT_EQ(DOSReturnCode, FILE_IO_ERROR) << c.what << ", mode " << mode;
        }
}

// No Load here: the fixture writes no CONFIG.VXN by itself, so calling the loader directly meets a
// missing file.
TEST_F(ConfigurationTest, MissingFileGives24InCommandModeAndPrintsNothing)
{
    OperatingMode = COMMAND_MODE;
    EXPECT_EQ(LoadConfigurationDataFile(), RESULT_CONFIG_FILE_NOT_FOUND);
    EXPECT_EQ(DOSReturnCode, CONFIGURATION_FILE_NOT_FOUND);
    EXPECT_EQ(std::string(bios::test::ScreenRowText(0)).find("Error"), std::string::npos);
}

// The install commands may appear only when the medium is really there, so the same search is
// expected to fail in the first round and to succeed in the second.
TEST_F(ConfigurationTest, MissingFileInInteractiveModeSaysHowToMakeAStation)
{
    // A packaged program: the medium in the package's lib directory beside bin.
    const std::filesystem::path usr = root_ / "usr";
    const std::filesystem::path medium = usr / "lib" / "vxn48" / "medium";
    std::filesystem::create_directories(usr / "bin");
    for (bool withMedium : {false, true}) {
        if (withMedium) {
            std::filesystem::create_directories(medium);
            std::ofstream(medium / "VXNINST.EXE") << "installer";
        }
        host::test::SetProgramDirectory((usr / "bin").string());
        bios::clrscr();
        OperatingMode = INTERACTIVE_MODE;
        EXPECT_EQ(LoadConfigurationDataFile(), RESULT_CONFIG_FILE_NOT_FOUND);
        // The rows are joined without a separator, so a message that wraps at the right edge can
        // still be found as one string.
        std::string screen;
        for (int row = 0; row < bios::kScreenRows; ++row)
            screen += bios::test::ScreenRowText(row); // long lines go on in the next row
        EXPECT_NE(screen.find("Error - Cannot find configuration data file. Unable to continue"), std::string::npos);
        EXPECT_NE(screen.find("No station in " + (usr / "bin").string()), std::string::npos) << screen;
        // One command is expected for a real serial device and one for the simulator.
        for (const char* line : {"/dev/ttyUSB0", "sim"})
            EXPECT_EQ(screen.find("cd " + medium.string() + " && VXN_COM1=" + line + " ./VXNINST.EXE") !=
                          std::string::npos,
                      withMedium)
                << screen;
    }
    // The program directory is host state outside the core globals, so it is set back to empty
    // here.
    host::test::SetProgramDirectory("");
}

// The journal vxninst keeps beside CONFIG.VXN while it puts an installation's
// files in place: a station cut in the middle of that does not start.
TEST_F(ConfigurationTest, HalfMadeInstallationDoesNotStart)
{
    // Load writes a complete, valid CONFIG.VXN next to this journal, so the refusal can come only
    // from the journal being there.
    WriteHostFile("VXN48/VXNINST.JNL", "VXN48 INSTALLATION JOURNAL\r\n");
    for (int mode : {COMMAND_MODE, INTERACTIVE_MODE}) {
        ResetCoreGlobals();
        EXPECT_EQ(Load({}, mode), RESULT_CONFIG_FILE_NOT_FOUND) << mode;
        EXPECT_EQ(DOSReturnCode, CONFIGURATION_FILE_NOT_FOUND) << mode;
        bool told = std::string(bios::test::ScreenRowText(0)).find("The installation is not complete") !=
                    std::string::npos;
        EXPECT_EQ(told, mode == INTERACTIVE_MODE) << mode;
        // Wipes the row that was searched, so that text from this turn cannot be found in another.
        bios::clrscr();
    }
    std::filesystem::remove(HostPath("VXN48/VXNINST.JNL"));
    ResetCoreGlobals();
    EXPECT_EQ(Load({}, COMMAND_MODE), 0) << "complete again";
}

// The three directories differ in weight. A missing database directory stops the load, a missing
// data directory stops it in command mode but not in interactive mode, and a missing log directory
// is a warning that matters only while logging is on.
TEST_F(ConfigurationTest, MissingDirectories)
{
    ConfigFields noDatabase;
    noDatabase.database = "C:\\NODB\\";
    EXPECT_EQ(Load(noDatabase, COMMAND_MODE), RESULT_DATABASE_DIRECTORY_MISSING);
    EXPECT_EQ(DOSReturnCode, DATABASE_FILE_NOT_FOUND);

    ResetCoreGlobals();
    ConfigFields noDrive;
    // A drive that does not exist gives the same result as a missing directory on an existing
    // drive.
    noDrive.database = "Q:\\";
    EXPECT_EQ(Load(noDrive, COMMAND_MODE), RESULT_DATABASE_DIRECTORY_MISSING);

    ResetCoreGlobals();
    ConfigFields noData;
    noData.data = "C:\\NODATA\\";
    EXPECT_EQ(Load(noData, COMMAND_MODE), RESULT_CONFIG_FILE_INVALID);
    EXPECT_EQ(DOSReturnCode, INPUT_FILE_NOT_FOUND);
    ResetCoreGlobals();
    EXPECT_EQ(Load(noData, INTERACTIVE_MODE), 0); // a warning: start-up goes on
    EXPECT_EQ(DOSReturnCode, INPUT_FILE_NOT_FOUND);

    ResetCoreGlobals();
    ConfigFields noLog;
    noLog.log = "C:\\NOLOG\\";
    EXPECT_EQ(Load(noLog, COMMAND_MODE), 0);
    EXPECT_EQ(InitErrors, INIT_LOG_DIRECTORY_MISSING);
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
    // The loader reports the missing log directory but leaves logging switched on.
    EXPECT_EQ(LoggingEnabled, 1);

    ResetCoreGlobals();
    // The log directory is still missing; with logging off it raises neither a flag nor a warning
    // exit code.
    noLog.logging = 0;
    EXPECT_EQ(Load(noLog, COMMAND_MODE), 0);
    EXPECT_EQ(InitErrors, 0);
    EXPECT_EQ(DOSReturnCode, 0);
}

TEST_F(ConfigurationTest, DriveRootIsCheckedWithoutASearch)
{
    ConfigFields root;
    root.database = root.data = root.log = "C:\\";
    EXPECT_EQ(Load(root, COMMAND_MODE), 0);
    EXPECT_EQ(dos::getdisk(), 2); // the current drive is put back
}

// Bad values do not fail the load: both are replaced by 0. The InitErrors values are bits that can
// be combined, as the interactive case shows.
TEST_F(ConfigurationTest, InvalidDisplayModeAndPort)
{
    ConfigFields bad;
    bad.display = 1;
    bad.port = 5;
    EXPECT_EQ(Load(bad, COMMAND_MODE), 0);
    EXPECT_EQ(DisplayMode, 0);
    EXPECT_EQ(ComPort, 0);
    EXPECT_EQ(InitErrors, INIT_INVALID_PORT_NUMBER); // display mode ignored silently in command mode

    ResetCoreGlobals();
    EXPECT_EQ(Load(bad, INTERACTIVE_MODE), 0);
    EXPECT_EQ(InitErrors, INIT_INVALID_PORT_NUMBER | INIT_INVALID_DISPLAY_MODE);
}

// The file holds IN.DAT and OUT.DAT for these groups too; the loader empties both names after
// reading the group.
TEST_F(ConfigurationTest, PosAndServicingLoseTheDataFileNames)
{
    for (int group : {POS, SERVICING}) {
        ResetCoreGlobals();
        ConfigFields f;
        f.group = group;
        EXPECT_EQ(Load(f, INTERACTIVE_MODE), 0);
        EXPECT_STREQ(InDataFilename, "");
        EXPECT_STREQ(OutDataFilename, "");
    }
}

// Thirteen letters leave no room for a zero in the 13-byte field. The loaded name keeps 12 of
// them, and the field that follows must not be touched by the cut.
TEST_F(ConfigurationTest, UnterminatedTextFieldIsCutAtItsEnd)
{
    ConfigFields f;
    f.in = std::string(13, 'A');
    EXPECT_EQ(Load(f, COMMAND_MODE), 0);
    EXPECT_EQ(std::strlen(InDataFilename), 12u);
    EXPECT_STREQ(OutDataFilename, "OUT.DAT");
}

TEST_F(ConfigurationTest, UpdatePortRewritesOnlyTheLastByte)
{
    ASSERT_EQ(Load({}, INTERACTIVE_MODE), 0);
    // Marks the file read-only and hidden, so the update has to get past the attributes and then
    // put them back.
    ASSERT_EQ(dos::_dos_setfileattr(ConfigFilePath, dos::_A_RDONLY | dos::_A_HIDDEN), 0u);
    std::vector<uint8_t> before = ReadHostFile("VXN48/CONFIG.VXN");

    // A refused port must leave the file exactly as it was.
    EXPECT_EQ(UpdatePortInConfigFile(2), RESULT_NO_SERIAL_PORT);
    EXPECT_EQ(ReadHostFile("VXN48/CONFIG.VXN"), before);

    EXPECT_EQ(UpdatePortInConfigFile(0), 0);
    std::vector<uint8_t> after = ReadHostFile("VXN48/CONFIG.VXN");
    ASSERT_EQ(after.size(), 271u);
    EXPECT_EQ(after[270], 0);
    // The port went from 1 to 0. Putting the old byte back into the copy makes a single comparison
    // cover the other 270 bytes.
    after[270] = before[270];
    EXPECT_EQ(after, before);
    unsigned attributes = 0;
    ASSERT_EQ(dos::_dos_getfileattr(ConfigFilePath, &attributes), 0u);
    EXPECT_EQ(attributes & (dos::_A_RDONLY | dos::_A_HIDDEN), dos::_A_RDONLY | dos::_A_HIDDEN);
}

} // namespace
