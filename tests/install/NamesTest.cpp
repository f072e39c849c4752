// The DOS name rule, the file name parser and the directory answers.
#include "InstallFixture.h"

#include "install/Machine.h"
#include "install/NameRule.h"
#include "platform/dos/DosSystem.h"
#include "platform/host/Settings.h"

#include <cstring>

namespace {

using NamesTest = InstallFixture;

// The limits are tested from both sides: eight characters before the dot pass and nine fail, three
// after it pass and four fail. Lower case is valid, while an empty name, a second dot, blanks,
// wildcards and separators are not.
TEST_F(NamesTest, NameRule)
{
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"VXN48IN.DAT", true}, {"vxn48out.dat", true}, {"ABCDEFGH", true}, {"{A}~$!#%", true},
        {"A.B", true},         {"X-Y_Z.@`'", true},    {"", false},        {".DAT", false},
        {"ABCDEFGHI", false},  {"A.BCDE", false},      {"A B", false},     {"A*", false},
        {"A?.DAT", false},     {"A.B.C", false},       {"A\"B", false},    {"A+B", false},
        {"A:B", false},        {"A\\B", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidDosName(c.name), c.valid) << c.name;
}

TEST_F(NamesTest, ParseFileName)
{
    // The result is 0 for a plain name, 1 when it holds wildcards and 0xFF for a drive that does
    // not exist, though the name after such a drive is still parsed. Drive 0 means that none was
    // given, 3 is C: and 17 is Q:. An asterisk fills the rest of its field with question marks,
    // and characters beyond 8 and 3 are consumed but dropped, so LONGERNAME.EXTRA leaves nothing
    // over.
    struct Case {
        const char* text;
        int control;
        int result;
        int drive;
        const char* name; // 8 + 3 characters
        const char* rest;
    } cases[] = {
        {"vxn.dat", 0, 0, 0, "VXN     DAT", ""},
        {"C:CONFIG.VXN x", 0, 0, 3, "CONFIG  VXN", " x"},
        {"Q:FILE", 0, 0xFF, 17, "FILE       ", ""},
        {"*.D?T", 0, 1, 0, "????????D?T", ""},
        {"LONGERNAME.EXTRA", 0, 0, 0, "LONGERNAEXT", ""},
        {"  ;,A.B", dos::PARSE_SKIP_SEPARATORS, 0, 0, "A       B  ", ""},
        {";A", 0, 0, 0, "           ", ";A"},
        {"A\"B", 0, 0, 0, "A          ", "\"B"},
        {"NAME.", 0, 0, 0, "NAME       ", ""},
    };
    for (const Case& c : cases) {
        dos::FcbName fcb;
        // Filling the structure first exposes any field that the parser leaves unwritten where it
        // should store blanks or 0.
        std::memset(&fcb, 'x', sizeof fcb);
        const char* end = nullptr;
        EXPECT_EQ(dos::ParseFileName(c.text, c.control, &fcb, &end), c.result) << c.text;
        EXPECT_EQ(fcb.drive, c.drive) << c.text;
        // The fields are padded with blanks and have no terminating zero, so their lengths must be
        // given.
        EXPECT_EQ(std::string(fcb.name, 8) + std::string(fcb.extension, 3), c.name) << c.text;
        EXPECT_STREQ(end, c.rest) << c.text;
    }
}

// The text ".NEW" has neither drive nor name. With the two keep flags the old drive 2 and the name
// OLD survive, where the parser would otherwise store 0 and blanks; the extension is replaced
// because the text supplies one.
TEST_F(NamesTest, ParseKeepsFieldsTheTextLacks)
{
    dos::FcbName fcb = {2, {'O', 'L', 'D', ' ', ' ', ' ', ' ', ' '}, {'E', 'X', 'T'}};
    const char* end = nullptr;
    dos::ParseFileName(".NEW", dos::PARSE_KEEP_DRIVE | dos::PARSE_KEEP_NAME, &fcb, &end);
    EXPECT_EQ(fcb.drive, 2);
    EXPECT_EQ(std::string(fcb.name, 8) + std::string(fcb.extension, 3), "OLD     NEW");
}

TEST_F(NamesTest, DirectoryAnswers)
{
    WriteFile('C', "BLOCKED", "a file where a directory is asked for");
    // The path has 3 + 76 = 79 characters. Backslashes at 8, 17, 26 and so on up to 71 cut it into
    // names of at most eight letters, so each name is valid and only the total length can be the
    // reason for refusal.
    std::string tooLong = "C:\\" + std::string(76, 'A');
    for (size_t i = 8; i < tooLong.size(); i += 9)
        tooLong[i] = '\\';
    struct Case {
        char source;
        int floppies;
        const char* answer;
        bool dataDirectory;
        int refusal;
        const char* taken;
    } cases[] = {
        {'A', 2, "C:\\VXN48", false, 0, "C:\\VXN48\\"},
        {'A', 2, "C:\\", true, 0, "C:\\"},
        {'A', 2, "C:VXN48\\", false, 69, nullptr},
        {'A', 2, "1:\\VXN48\\", false, 69, nullptr},
        {'A', 2, "C:\\VXN 48\\", false, 70, nullptr},
        {'A', 2, "C:\\A\\\\B\\", false, 70, nullptr},
        {'A', 2, "C:\\TOOLONGNAME\\", false, 70, nullptr},
        {'C', 2, "C:\\TOOLS", false, 71, nullptr},
        {'A', 2, "A:\\", true, 71, nullptr},
        {'A', 1, "B:\\", true, 72, nullptr},
        {'C', 1, "B:\\", true, 0, "B:\\"},
        {'A', 2, "B:\\LOG\\", true, 82, nullptr},
        {'A', 2, "B:\\LOG\\", false, 0, "B:\\LOG\\"},
        {'A', 2, "B:\\", true, 0, "B:\\"},
        {'A', 2, "Q:\\VXN48\\", false, 73, nullptr},
        {'A', 2, "C:\\BLOCKED\\", false, 74, nullptr},
        {'A', 2, "C:\\BLOCKED\\SUB\\", false, 74, nullptr},
        {'A', 2, tooLong.c_str(), false, 68, nullptr},
    };
    for (const Case& c : cases) {
        host::test::SetSetting("VXN_FLOPPIES", std::to_string(c.floppies));
        SourceDrive = c.source;
        char directory[128];
        // The answer is copied because the check edits it in place: "C:\VXN48" comes back with a
        // closing backslash.
        std::strcpy(directory, c.answer);
        EXPECT_EQ(CheckAndCreateDirectory(directory, c.dataDirectory), c.refusal) << c.answer;
        if (c.taken) {
            EXPECT_STREQ(directory, c.taken) << c.answer;
        }
    }
}

// One call must create all three levels, since DOS itself makes only one directory at a time.
TEST_F(NamesTest, CreatesEveryMissingLevel)
{
    char directory[80] = "C:\\ONE\\TWO\\THREE\\";
    ASSERT_EQ(CheckAndCreateDirectory(directory, true), 0);
    EXPECT_TRUE(std::filesystem::is_directory(HostFile('C', "ONE/TWO/THREE")));
    EXPECT_EQ(CheckAndCreateDirectory(directory, true), 0) << "existing levels are accepted";
}

} // namespace
