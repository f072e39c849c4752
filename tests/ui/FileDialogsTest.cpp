// The file selection list and the file name entry.
#include <cstdio>
#include <string>

#include "core/ResultCodes.h"
#include "core/Station.h"
#include "platform/dos/DosMemory.h"
#include "tests/ui/DialogFixture.h"
#include "ui/FileDialogs.h"

namespace {

// An extended key like those of the fixture: the scan code in the high byte and no character in
// the low one.
constexpr int kDown = 0x5000;

class FileDialogs : public DialogTest {
protected:
    // Makes F01.DAT, F02.DAT and so on. The two-digit numbers keep name order and number order the
    // same, so a position in the list tells the file. The longest path, 12 characters and its
    // terminator, fits the buffer for counts up to 99.
    void MakeDataFiles(int count)
    {
        MakeHostDirectory("DATA");
        for (int n = 1; n <= count; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "DATA\\F%02d.DAT", n);
            WriteHostFile(name, "x");
        }
    }
    static void Downs(int count)
    {
        for (int i = 0; i < count; ++i)
            Keys({kDown});
    }
};

TEST_F(FileDialogs, NoMatchingFileIsReportedWithANullName)
{
    MakeHostDirectory("DATA");
    WriteHostFile("DATA\\OTHER.TXT", "x");
    // The pointer starts out non-null, so the null checked below can only have been set by
    // SelectFile.
    char sentinel[] = "X";
    char* name = sentinel;
    Keys({kEscape});
    EXPECT_EQ(SelectFile("C:\\DATA\\*.DAT", &name), 0);
    EXPECT_EQ(name, nullptr);
    EXPECT_TRUE(ScreenShows(Text(66)));
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
}

TEST_F(FileDialogs, LongListScrollsAndGivesTheChosenName)
{
    MakeDataFiles(12);
    char* name = nullptr;
    // Ten steps down from F01 reach F11. The window holds ten entries, so it must scroll by one
    // and show F02 to F11, which leaves F01 above and F12 below for the two arrows.
    Downs(10);
    EXPECT_TRUE(StillWaiting([&] { SelectFile("C:\\DATA\\*.*", &name); }));
    // Ten entries from row 8, column 32, the highlight on the eleventh file.
    EXPECT_EQ(Screen(8, 32, 12), "F02.DAT     ");
    EXPECT_EQ(Screen(17, 32, 12), "F11.DAT     ");
    EXPECT_EQ(bios::ScreenCell(17, 32).attribute, 0x47) << "highlight in entry 29";
    EXPECT_EQ(bios::ScreenCell(16, 32).attribute, 0x70) << "entries in entry 23";
    EXPECT_EQ(bios::ScreenCell(8, 45).character, 0x18) << "more above";
    EXPECT_EQ(bios::ScreenCell(17, 45).character, 0x19) << "more below";
    EXPECT_NE(Row(7).find(Text(60)), std::string::npos);

    RestartInterface();
    Downs(10);
    Keys({kEnter});
    EXPECT_EQ(SelectFile("C:\\DATA\\*.*", &name), 0);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "F11.DAT");

    // The pointer still holds the name from the call before, so this also shows that Esc resets it
    // to null.
    Keys({kDown, kEscape});
    EXPECT_EQ(SelectFile("C:\\DATA\\*.*", &name), 0);
    EXPECT_EQ(name, nullptr);
}

TEST_F(FileDialogs, NoMemoryForTheList)
{
    MakeDataFiles(3);
    char* name = nullptr;
    // No key is queued: the failure has to come back as a result code, without a dialog that waits
    // for the operator.
    dos::test::FailAllocationsAfter(1);
    EXPECT_EQ(SelectFile("C:\\DATA\\*.DAT", &name), RESULT_NO_MEMORY);
    dos::test::FailAllocationsAfter(-1);
    EXPECT_EQ(name, nullptr);
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
}

TEST_F(FileDialogs, FileNameEntry)
{
    // A name is up to eight characters, then at most one dot with up to three more. "abcdefgh.txt"
    // just fits; the refused ones have nothing before the dot, nine characters before it, four
    // after it, or a second dot.
    const struct {
        const char* typed;
        const char* name; // the buffer after Enter, then Esc when the name was refused
        bool refused;
    } cases[] = {
        {"a.b", "A.B", false},    {"abcdefgh.txt", "ABCDEFGH.TXT", false},
        {"a*b+c ", "ABC", false}, // characters outside DOS names are not taken
        {"", "", false},          // blank: cancelled
        {".profile", "", true},   {".ab", "", true},
        {"abcdefghi", "", true},  {"name.text", "", true},
        {"a.b.c", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh screen for each case, so that a warning from an earlier refused name cannot be
        // taken for one of this case.
        RestartInterface();
        bios::test::PushKeys(c.typed);
        Keys({kEnter});
        if (c.refused)
            Keys({kEscape, kEscape}); // the warning, then the entry
        // Room for the longest name, 8 + 1 + 3 characters, and the terminator.
        char buffer[13] = {};
        EXPECT_EQ(GetFilename(buffer), 0);
        EXPECT_STREQ(buffer, c.name);
        EXPECT_EQ(ScreenShows(Text(63)), c.refused);
        EXPECT_TRUE(bios::test::KeyQueueEmpty());
    }
}

// After a refused name the field is blank with the cursor at its start: a
// new name typed is taken as it stands.
TEST_F(FileDialogs, ARefusedNameLeavesTheFieldReadyForANewOne)
{
    // The new names show up leftovers: with the first field still full, "new.dat" would have no
    // room, and with "NAME.TEXT" still there, "a" could not come out as just "A".
    const struct {
        const char* refused;
        const char* retyped;
        const char* name;
    } cases[] = {
        {"abcdefghijklmnop.dat", "new.dat", "NEW.DAT"}, // kept as ABCDEFGHIJKL, the field full
        {"name.text", "a", "A"},
        {".profile", "", ""}, // blank: cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        RestartInterface();
        bios::test::PushKeys(c.refused);
        // Everything is queued before the one GetFilename call, so the retyped name goes into the
        // same entry that refused the first one.
        Keys({kEnter, kEscape}); // refused; the warning closed
        bios::test::PushKeys(c.retyped);
        Keys({kEnter});
        char buffer[13] = {};
        EXPECT_EQ(GetFilename(buffer), 0);
        EXPECT_STREQ(buffer, c.name);
        EXPECT_TRUE(bios::test::KeyQueueEmpty());
    }
}

TEST_F(FileDialogs, FileNameWindow)
{
    // Without an Enter the entry stays open, so the window can be examined as the operator sees
    // it, with the letters already in capitals while they are typed.
    bios::test::PushKeys("ab");
    EXPECT_TRUE(StillWaiting([] {
        char buffer[13] = {};
        GetFilename(buffer);
    }));
    EXPECT_EQ(Screen(12, 34, 3), "AB ");
    EXPECT_EQ(bios::ScreenCell(12, 34).attribute, 0x70) << "field contents in entry 28";
    EXPECT_EQ(bios::ScreenCell(12, 32).attribute, 0x17) << "window in entry 24";
    EXPECT_NE(Row(11).find(Text(61)), std::string::npos);
}

TEST_F(FileDialogs, NothingInCommandMode)
{
    // As no key is queued, either call would run out of keys if it opened its window in this mode.
    OperatingMode = COMMAND_MODE;
    char* name = nullptr;
    char buffer[13] = "X";
    EXPECT_EQ(SelectFile("C:\\*.*", &name), RESULT_NOT_IN_COMMAND_MODE);
    EXPECT_EQ(GetFilename(buffer), RESULT_NOT_IN_COMMAND_MODE);
}

} // namespace
