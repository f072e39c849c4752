// Reading INSTALL.DAT: the tables, the chosen language's messages and every
// way the file can be wrong.
#include "InstallFixture.h"

#include "install/ControlFile.h"
#include "install/InstallText.h"

#include <regex>

namespace {

// Each test writes a control file to the host directory behind drive A: and reads it back through
// its DOS path, so drive mapping and file reading are exercised together with the parser.
class ControlFileTest : public InstallFixture {
protected:
    ControlFileResult Read(const std::string& text)
    {
        WriteFile('A', "INSTALL.DAT", text);
        return ReadControlFile("A:\\INSTALL.DAT");
    }
    // Five lines make one record: source name, destination name, disk number, directory selector
    // and flags. The second record is awkward on purpose: its name is padded with blanks, its disk
    // number is hexadecimal and its flags are octal.
    const std::vector<std::string> kRecords = {"VXNTOOL.EXE", "VXNTOOL.EXE", "1",   "0", "0",
                                               "  VXNHELP  ", "VXNHELP.HLP", "0x2", "1", "011"};
};

TEST_F(ControlFileTest, ReadsTablesAndTheChosenLanguagesMessages)
{
    std::string text = ControlFile(kRecords, 2);
    // Between the tables and the message blocks, a comment, a blank line and indentation before
    // the header must all be passed over.
    text = std::regex_replace(text, std::regex("\nDEU messages\n"), "\n* comment\n\n   DEU messages\n");
    text = std::regex_replace(text, std::regex("\nDEU3\n"), "\n* DEU3 \\n as read\n");
    ASSERT_EQ(Read(text), ControlFileResult::OK);
    ASSERT_EQ(LanguageCount, 2);
    EXPECT_STREQ(Languages[1].code, "DEU");
    EXPECT_EQ(Languages[1].codePage, 850);
    EXPECT_STREQ(Languages[1].menuText, "2 DEU");
    EXPECT_STREQ(Languages[1].confirmText, "confirm DEU");
    ASSERT_EQ(FileRecords.size(), 2u);
    EXPECT_STREQ(FileRecords[1].sourceName, "VXNHELP");
    EXPECT_STREQ(FileRecords[1].destinationName, "VXNHELP.HLP");
    EXPECT_EQ(FileRecords[1].diskNumber, 2);
    EXPECT_EQ(FileRecords[1].directorySelector, 1);
    EXPECT_EQ(FileRecords[1].flags, 9) << "011 is octal";

    ASSERT_EQ(LoadLanguageMessages(1), ControlFileResult::OK);
    EXPECT_STREQ(InstallMessages[0], "DEU0");
    EXPECT_STREQ(InstallMessages[3], "* DEU3 \n as read") << "message lines are taken as they stand";
    EXPECT_STREQ(InstallMessages[82], "DEU82");
}

// 20 languages, the most the installer offers, are all read, and the last
// one's messages are found.
TEST_F(ControlFileTest, TwentyLanguagesAreTheMost)
{
    // With 20 languages the codes run ENG, DEU, FRA, L03 to L19, so index 19 is L19 and its last
    // message, number 82, reads "L1982". One language more is refused with a result of its own,
    // not as malformed.
    ASSERT_EQ(Read(ControlFile(kRecords, kMaxLanguages)), ControlFileResult::OK);
    ASSERT_EQ(LanguageCount, 20);
    EXPECT_STREQ(Languages[19].code, "L19");
    EXPECT_STREQ(Languages[19].menuText, "20 L19");
    ASSERT_EQ(LoadLanguageMessages(19), ControlFileResult::OK);
    EXPECT_STREQ(InstallMessages[82], "L1982");
    EXPECT_EQ(Read(ControlFile(kRecords, kMaxLanguages + 1)), ControlFileResult::TOO_MANY_LANGUAGES);
}

// Every case changes one spot of a good file. The patterns take in the neighbouring lines because
// "DEU" occurs in the code page table, the menu table and the messages, and only the intended one
// may change.
TEST_F(ControlFileTest, FaultsOfTheTables)
{
    std::string good = ControlFile(kRecords, 2);
    auto replace = [&](const char* from, const std::string& to) {
        return std::regex_replace(good, std::regex(from), to);
    };
    // Some cases work by shifting lines: without the 850, the record count 2 stands where the code
    // page belongs and a file name where the count belongs. The last entry is the counterpart of
    // the 82-character line: 81 characters are still accepted, which fixes the limit from both
    // sides.
    struct Case {
        const char* what;
        std::string text;
        ControlFileResult result;
    } cases[] = {
        {"no languages", replace("^\\* test medium\n2\n", "0\n"), ControlFileResult::MALFORMED},
        {"21 languages", replace("^\\* test medium\n2\n", "21\n"), ControlFileResult::TOO_MANY_LANGUAGES},
        {"count not a number", replace("^\\* test medium\n2\n", "2 languages\n"), ControlFileResult::MALFORMED},
        {"code page missing", replace("\nDEU\n850\n", "\nDEU\n"), ControlFileResult::MALFORMED},
        {"short code", replace("\nDEU\n850\n", "\nDE\n850\n"), ControlFileResult::MALFORMED},
        {"number beyond 16 bits", replace("\n0x2\n", "\n70000\n"), ControlFileResult::MALFORMED},
        {"source name not a DOS name", replace("VXNHELP  \n", "VXN HELP\n"), ControlFileResult::MALFORMED},
        {"menu entry of another language", replace("\nDEU\n2 DEU\n", "\nFRA\n2 DEU\n"), ControlFileResult::MALFORMED},
        {"line longer than 81", replace("\nconfirm DEU\n", "\n" + std::string(82, 'c') + "\n"),
         ControlFileResult::MALFORMED},
        {"ends in the file list", good.substr(0, good.find("VXNHELP.HLP")), ControlFileResult::MALFORMED},
        {"a line of 81", replace("\nconfirm DEU\n", "\n" + std::string(81, 'c') + "\n"), ControlFileResult::OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.text), c.result) << c.what;
    EXPECT_EQ(ReadControlFile("A:\\NONE.DAT"), ControlFileResult::MISSING);
}

// ReadControlFile accepts all of these files because it checks the tables only; a fault in the
// messages shows when LoadLanguageMessages reaches it. Both results are therefore checked for each
// case.
TEST_F(ControlFileTest, FaultsOfTheMessages)
{
    std::string good = ControlFile(kRecords, 2);
    // The cut before "DEU82" leaves DEU with messages 0 to 81, one too few. The cut before "ENG50"
    // loses the DEU header altogether, so loading language 1 also fails on damage in a block
    // before its own.
    struct Case {
        const char* what;
        std::string text;
        int language;
    } cases[] = {
        {"header of another language", std::regex_replace(good, std::regex("DEU messages"), "ENG messages"), 1},
        {"chosen language's messages cut short", good.substr(0, good.find("DEU82")), 1},
        {"an earlier language cut short", good.substr(0, good.find("ENG50")), 1},
        {"message line too long", std::regex_replace(good, std::regex("\nENG7\n"), "\n" + std::string(90, 'm') + "\n"),
         0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Read(c.text), ControlFileResult::OK) << c.what;
        EXPECT_EQ(LoadLanguageMessages(c.language), ControlFileResult::MALFORMED) << c.what;
    }
}

} // namespace
