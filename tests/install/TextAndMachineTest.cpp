// The safe formatter of message texts and what the installer reads of the PC.
#include "InstallFixture.h"

#include "install/InstallText.h"
#include "install/Machine.h"
#include "platform/bios/Video.h"
#include "platform/host/Settings.h"

namespace {

using TextAndMachineTest = InstallFixture;

// A text is formatted only if its conversions agree with the arguments in number and kind;
// otherwise it is shown unchanged, never half filled in. Surplus arguments count as a mismatch
// too, so "one %d" with two numbers stays as it is. A message from the control file can thus not
// make the formatter read an argument that was not passed.
TEST_F(TextAndMachineTest, FormatsOnlyTextsThatMatchTheirArguments)
{
    // Width and precision are judged by value, not by their number of digits: the long row of
    // zeros before the 5 is simply a precision of 5 and gives "00001", while a width of 81 is
    // refused.
    struct Case {
        const char* format;
        std::initializer_list<TextArg> args;
        const char* shown;
    } cases[] = {
        {"Copying %s to %s", {"A:\\X", "C:\\X"}, "Copying A:\\X to C:\\X"},
        {"%3d%% copied", {7}, "  7% copied"},
        {"disk %d into drive %c:", {2, 'A'}, "disk 2 into drive A:"},
        {"%-5s|", {"ab"}, "ab   |"},
        {"no conversion", {}, "no conversion"},
        {"%s too few", {}, "%s too few"},
        {"%d text for a number", {"x"}, "%d text for a number"},
        {"%s number for a text", {5}, "%s number for a text"},
        {"one %d", {1, 2}, "one %d"},
        {"%n writes", {1}, "%n writes"},
        {"%*d star", {1}, "%*d star"},
        {"%81d too wide", {1}, "%81d too wide"},
        {"%.99s too precise", {"x"}, "%.99s too precise"},
        {"%.0000000000000000000000000005d zeros", {1}, "00001 zeros"},
        {"%ld long", {123456}, "123456 long"},
        {"trailing %", {}, "trailing %"},
    };
    for (const Case& c : cases) {
        char out[64];
        FormatInstallText(out, sizeof out, c.format, c.args);
        EXPECT_STREQ(out, c.shown) << c.format;
    }
}

TEST_F(TextAndMachineTest, ResultAlwaysFitsItsBuffer)
{
    // Eight bytes hold seven characters and the terminating zero. The cut applies to a formatted
    // text as well as to one that is copied unchanged.
    char out[8];
    FormatInstallText(out, sizeof out, "%s and more", {"a long path text"});
    EXPECT_STREQ(out, "a long ");
    FormatInstallText(out, sizeof out, "%q not a conversion, copied", {});
    EXPECT_STREQ(out, "%q not ");
}

TEST_F(TextAndMachineTest, ClassifiesTheDisplayAdapter)
{
    // From 2 to 7 each adapter has a pair of numbers, the even one for monochrome and the odd one
    // for colour; 8 stands for a display that is not recognised.
    struct Case {
        const char* video;
        int adapter;
    } cases[] = {
        {"mda", 0},        {"cga", 1},      {"mcga-mono", 2},  {"mcga-colour", 3}, {"ega-mono", 4},
        {"ega-colour", 5}, {"vga-mono", 6}, {"vga-colour", 7}, {"unknown", 8},
    };
    for (const Case& c : cases) {
        host::test::SetSetting("VXN_VIDEO", c.video);
        bios::test::ResetVideo();
        EXPECT_EQ(ClassifyDisplayAdapter(), c.adapter) << c.video;
    }
}

TEST_F(TextAndMachineTest, CountsPortsAndFloppyDrives)
{
    // Two is what the fixture's SetUp provides, with both ports simulated.
    EXPECT_EQ(SerialPortCount(), 2);
    host::test::SetSetting("VXN_COM2", "");
    EXPECT_EQ(SerialPortCount(), 1);
    host::test::SetSetting("VXN_FLOPPIES", "1");
    EXPECT_EQ(FloppyDriveCount(), 1);
    host::test::SetSetting("VXN_FLOPPIES", "0");
    EXPECT_EQ(FloppyDriveCount(), 0);
}

TEST_F(TextAndMachineTest, SourceDirectory)
{
    // For a medium in A: or B: only the root counts, even if the program was started from a
    // subdirectory: B:\SET\VXNINST.EXE gives B:\. From other drives the program's whole directory
    // is kept. The drive letter is stored in upper case.
    struct Case {
        const char* programPath;
        char drive;
        const char* directory;
    } cases[] = {
        {"a:\\VXNINST.EXE", 'A', "A:\\"},
        {"B:\\SET\\VXNINST.EXE", 'B', "B:\\"},
        {"D:\\MEDIUM\\DISK1\\VXNINST.EXE", 'D', "D:\\MEDIUM\\DISK1\\"},
        {"E:\\VXNINST.EXE", 'E', "E:\\"},
    };
    for (const Case& c : cases) {
        NoteSource(c.programPath);
        EXPECT_EQ(SourceDrive, c.drive) << c.programPath;
        EXPECT_STREQ(SourceDirectory, c.directory) << c.programPath;
    }
}

} // namespace
