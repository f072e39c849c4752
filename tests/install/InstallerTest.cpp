// Whole installations in-process, from a small medium on drive A:.
#include "InstallFixture.h"

#include "install/CopyFiles.h"
#include "install/InstallSettings.h"
#include "install/Installer.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/DosMemory.h"
#include "platform/host/DriveMap.h"
#include "platform/host/ProgramExit.h"
#include "platform/host/Settings.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>

namespace {

// The medium has two files that differ in every respect: BIG.BIN on disk 1 goes to the
// installation directory with flags 0, HELP on disk 2 goes to the database directory with flags 9.
// The record names HELP without an extension while the medium holds HELP.ENG, so the copy also
// proves that the chosen language's code is added.
class InstallerTest : public InstallFixture {
protected:
    void SetUp() override
    {
        // The base must run first, as WriteFile needs the root it creates.
        InstallFixture::SetUp();
        // 70000 bytes are more than 64 KB, so a size or offset kept in 16 bits would show. The
        // term i / 251 breaks the 256-byte period of i * 7: byte 0 is 0 but byte 256 is 1, so a
        // block copied to the wrong place does not compare equal.
        big.resize(70000);
        for (size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>(i * 7 + i / 251);
        WriteFile('A', "BIG.BIN", big);
        WriteFile('A', "HELP.ENG", "help\r\n");
        WriteFile('A', "INSTALL.DAT",
                  ControlFile({"BIG.BIN", "BIG.BIN", "1", "0", "0", "HELP", "HELP.HLP", "2", "1", "9"}));
        WriteFile('A', "CONFIG.VXN", Template(MANUFACTURING));
    }

    // Only the read-only, hidden and system bits are returned. The start value has all three set,
    // a combination that no test expects, so a lookup that stores nothing cannot pass for a file
    // without attributes.
    unsigned Attributes(const char* path)
    {
        unsigned attributes = 0xFFFF;
        dos::_dos_getfileattr(path, &attributes);
        return attributes & (dos::_A_RDONLY | dos::_A_HIDDEN | dos::_A_SYSTEM);
    }

    // Display, test text, logging, port, three directories, two names, summary, disk 2, end.
    static constexpr const char* kDefaults = "\n\n\n\n\n\n\n\n\n\n\n\n";
    std::string big;
};

TEST_F(InstallerTest, InstallsAndLeavesTheOperatorInTheInstallationDirectory)
{
    ASSERT_EQ(Install(kDefaults), 0);
    EXPECT_EQ(ReadFile('C', "VXN48/BIG.BIN"), big);
    EXPECT_EQ(ReadFile('C', "VXN48/DATABASE/HELP.HLP"), "help\r\n");
    EXPECT_EQ(Attributes("C:\\VXN48\\DATABASE\\HELP.HLP"), dos::_A_RDONLY);
    EXPECT_EQ(Attributes("C:\\VXN48\\BIG.BIN"), 0u);
    EXPECT_EQ(Attributes("C:\\VXN48\\CONFIG.VXN"), dos::_A_RDONLY | dos::_A_HIDDEN);
    // The checks that follow rely on the layout of the configuration: the user group at byte 1,
    // the logging switch at 2, a directory from 3 and the second data file name from 256, both
    // strings ending in a zero byte.
    std::string config = ReadFile('C', "VXN48/CONFIG.VXN");
    ASSERT_EQ(config.size(), 271u);
    EXPECT_EQ(config[1], MANUFACTURING);
    EXPECT_STREQ(config.c_str() + 3, "C:\\VXN48\\DATABASE\\");
    EXPECT_STREQ(config.c_str() + 256, "VXN48OUT.DAT");
    // DOS counts drives from 0 for A:, so 2 is C:.
    EXPECT_EQ(dos::getdisk(), 2);
    EXPECT_EQ(host::CurrentDirectory('C'), "\\VXN48");
    EXPECT_TRUE(bios::test::KeyQueueEmpty()) << "a key was left over: a question was skipped";
}

// A data file name answer of 12 characters, the most a DOS name has, is taken
// as it stands; one of 13 is refused and asked again.
TEST_F(InstallerTest, ANameAnswerOfTheMostCharactersIsTaken)
{
    struct Case {
        const char* answer;
        bool taken;
    };
    // OUTFILE1.DAT has 8 + 1 + 3 = 12 characters, OUTFILE12.DAT has 13. The second run also
    // installs over the first, so finding VXN48OUT.DAT shows that the default was written again
    // and the earlier answer did not stay.
    for (const Case& c : {Case{"OUTFILE1.DAT", true}, Case{"OUTFILE12.DAT", false}}) {
        SCOPED_TRACE(c.answer);
        // Display, test text, logging, port, three directories, the first name;
        // the second name, again when refused; summary, disk 2, end.
        const std::string keys = std::string(8, '\n') + c.answer + "\n" + (c.taken ? "" : "\n") + "\n\n\n";
        // The key count is part of the test: the refused answer needs one more Enter, and an empty
        // queue at the end proves that the question was asked exactly once more.
        ASSERT_EQ(Install(keys.c_str()), 0);
        EXPECT_STREQ(ReadFile('C', "VXN48/CONFIG.VXN").c_str() + 256, c.taken ? c.answer : "VXN48OUT.DAT");
        EXPECT_TRUE(bios::test::KeyQueueEmpty());
    }
}

// The first run leaves CONFIG.VXN read-only and hidden and HELP.HLP read-only, so the second has
// to replace files it could not simply open for writing. Byte 2 of the configuration turning to 1
// shows that it was really replaced.
TEST_F(InstallerTest, ReplacesAReadOnlyHiddenConfigurationAndReadOnlyFiles)
{
    ASSERT_EQ(Install(kDefaults), 0);
    ASSERT_EQ(Install("\n\n2\n\n\n\n\n\n\n\n\n\n"), 0) << "logging on: one more directory question";
    EXPECT_EQ(ReadFile('C', "VXN48/CONFIG.VXN")[2], 1);
    EXPECT_EQ(Attributes("C:\\VXN48\\CONFIG.VXN"), dos::_A_RDONLY | dos::_A_HIDDEN);
}

// The disk fills while the second file of an upgrade is copied (a file size
// limit stands in for the full disk): the station installed before stays as
// it was, and no temporary file is left behind.
TEST_F(InstallerTest, AnUpgradeThatFillsTheDiskLeavesTheOldStationWhole)
{
    ASSERT_EQ(Install(kDefaults), 0);
    std::string oldConfig = ReadFile('C', "VXN48/CONFIG.VXN");
    // The records change places so that HELP, which still fits, is copied before BIG.BIN fails. A
    // copy that had already succeeded must not reach its final name either.
    WriteFile('A', "INSTALL.DAT",
              ControlFile({"HELP", "HELP.HLP", "1", "1", "9", "BIG.BIN", "BIG.BIN", "1", "0", "0"}));
    WriteFile('A', "HELP.ENG", "newer help\r\n");
    WriteFile('A', "BIG.BIN", big + big);

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit full = saved;
    // The limit is 71000 bytes: the 12 bytes of the new help file pass, the 140000 of the new
    // BIG.BIN do not. Only the soft limit is lowered, because an unprivileged process could not
    // raise the hard one again.
    full.rlim_cur = big.size() + 1000;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // installer can handle as a full disk.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    int status = Install("\n\n2\n\n\n\n\n\n\n\n\n\n"); // logging on: CONFIG.VXN would change
    // Restored before the checks, so that the limit cannot cut off the test's own output.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(status, 1);
    EXPECT_EQ(ReadFile('C', "VXN48/BIG.BIN"), big);
    EXPECT_EQ(ReadFile('C', "VXN48/DATABASE/HELP.HLP"), "help\r\n");
    EXPECT_EQ(Attributes("C:\\VXN48\\DATABASE\\HELP.HLP"), dos::_A_RDONLY);
    EXPECT_EQ(ReadFile('C', "VXN48/CONFIG.VXN"), oldConfig);
    // Both target directories are searched, hidden, read-only and system files included; a result
    // other than 0 means that nothing matched.
    for (const char* pattern : {"C:\\VXN48\\*.$$$", "C:\\VXN48\\DATABASE\\*.$$$"}) {
        dos::find_t found;
        EXPECT_NE(dos::_dos_findfirst(pattern, dos::_A_HIDDEN | dos::_A_RDONLY | dos::_A_SYSTEM, &found), 0u)
            << "left behind: " << found.name;
    }
}

// Links planted at the temporary names, leading out of drive C:: the copies
// are made afresh in their places, and the files outside stay as they were.
TEST_F(InstallerTest, TemporariesAreNeverWrittenThroughPlantedLinks)
{
    const std::filesystem::path outside = root / "outside";
    std::filesystem::create_directories(outside);
    // The names follow the order of the records: VXNI0001 for BIG.BIN in the installation
    // directory, VXNI0002 for HELP in the database directory, and VXNICFG for the configuration.
    // If the installer's naming changes, these must change too, or the test no longer meets the
    // links.
    for (const char* name : {"VXN48/VXNI0001.$$$", "VXN48/VXNICFG.$$$", "VXN48/DATABASE/VXNI0002.$$$"}) {
        std::filesystem::create_directories(HostFile('C', name).parent_path());
        // The target exists and has known contents, so a write through the link would show up in
        // the comparison below.
        std::ofstream(outside / HostFile('C', name).filename(), std::ios::binary) << "outside";
        std::filesystem::create_symlink(outside / HostFile('C', name).filename(), HostFile('C', name));
    }
    ASSERT_EQ(Install(kDefaults), 0);
    EXPECT_EQ(ReadFile('C', "VXN48/BIG.BIN"), big);
    EXPECT_EQ(ReadFile('C', "VXN48/DATABASE/HELP.HLP"), "help\r\n");
    EXPECT_EQ(ReadFile('C', "VXN48/CONFIG.VXN").size(), 271u);
    for (const auto& entry : std::filesystem::directory_iterator(outside)) {
        std::ifstream in(entry.path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside") << entry.path();
    }
}

TEST_F(InstallerTest, CopiesThroughTheStaticBufferWhenNoMemoryIsLeft)
{
    // With 0 every allocation fails from the first on, and the copy must fall back to the static
    // buffer; -1 lifts the limit, and the second run must return to the large one.
    dos::test::FailAllocationsAfter(0);
    ASSERT_EQ(Install(kDefaults), 0);
    EXPECT_EQ(CopyBufferSize, kStaticBufferSize);
    EXPECT_EQ(ReadFile('C', "VXN48/BIG.BIN"), big);
    dos::test::FailAllocationsAfter(-1);
    ASSERT_EQ(Install(kDefaults), 0);
    EXPECT_EQ(CopyBufferSize, kCopyBufferSize);
}

TEST_F(InstallerTest, FailuresEndWithOne)
{
    // Each entry spoils one thing on an otherwise good machine. The functions run only after the
    // case's own SetUp and reach the root through this, so they change the new machine and not the
    // one before it. Writing HELP.HLP/KEEP puts a directory where the help file has to go.
    struct Case {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"memory below 512 KB", [] { host::test::SetSetting("VXN_MEMORY_KB", "511"); }},
        {"no serial port",
         [] {
             host::test::SetSetting("VXN_COM1", "");
             host::test::SetSetting("VXN_COM2", "");
         }},
        {"template of 270 bytes", [this] { WriteFile('A', "CONFIG.VXN", Template(2).substr(1)); }},
        {"template marker", [this] { WriteFile('A', "CONFIG.VXN", "\x1b" + Template(2).substr(1)); }},
        {"template user group 4", [this] { WriteFile('A', "CONFIG.VXN", Template(4)); }},
        {"template missing", [this] { std::filesystem::remove(HostFile('A', "CONFIG.VXN")); }},
        {"source file missing", [this] { std::filesystem::remove(HostFile('A', "HELP.ENG")); }},
        {"destination cannot be written",
         [this] { WriteFile('C', "VXN48/DATABASE/HELP.HLP/KEEP", "a directory in the way"); }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.prepare();
        EXPECT_EQ(Install(kDefaults), 1) << c.what;
        // Whatever failed, no configuration may be left, since its presence would make the station
        // look installed.
        EXPECT_FALSE(std::filesystem::exists(HostFile('C', "VXN48/CONFIG.VXN"))) << c.what;
        TearDown();
    }
    // The loop has removed the last root, but the framework still calls TearDown after the test,
    // and that needs a directory to walk through.
    SetUp();
}

TEST_F(InstallerTest, DiskPromptOnlyFromAFloppyDrive)
{
    // Without the Enter for the disk prompt the closing Enter is missing.
    std::string withoutDiskPrompt(kDefaults, std::strlen(kDefaults) - 1);
    // Eleven keys are left. From A: the eleventh answers the prompt for disk 2 and none remains
    // for the end, so the program exits with status 1, reported as 1001. From D: no disk is asked
    // for and the same key closes the installation.
    EXPECT_EQ(Install(withoutDiskPrompt.c_str()), 1001) << "from A: the disk prompt takes a key";
    TearDown();
    SetUp();
    // D: shows the same medium as A:. The mapping must come after SetUp, which resets the drives
    // from D: to Z:.
    host::test::MapDrive('D', HostFile('A', "").string());
    EXPECT_EQ(Install(withoutDiskPrompt.c_str(), "D:\\VXNINST.EXE"), 0);
}

} // namespace
