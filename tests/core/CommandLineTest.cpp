/*
 * Checks how ScanCommandLine turns the program's arguments into an operating mode, a command
 * number and a product name, which it leaves in globals. A table of argument lists covers
 * products, commands and rejected input, and a second test types the words of each kCommandTable
 * row that has any. Both go through Scan, which builds the argument array, and both need the
 * globals at their defaults before a scan.
 */
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "core/Station.h"
#include "tests/support/StationFixture.h"

namespace {

struct CommandLineCase {
    std::vector<std::string> args; // after the program name
    // What ScanCommandLine returns: 0, or -1025 for a rejected line, which also leaves interactive
    // mode, command 0 and the default product.
    int result;
    int mode;
    int command;
    const char* product;
};

class CommandLineTest : public StationFixture, public ::testing::WithParamInterface<CommandLineCase> {};

// ScanCommandLine on the program name and the arguments.
int Scan(const std::vector<std::string>& args)
{
    std::vector<std::string> storage = {"VXNTOOL.EXE"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once storage is complete, since adding a string could move the
    // others.
    for (auto& s : storage)
        argv.push_back(s.data());
    return ScanCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST_P(CommandLineTest, SetsModeCommandAndProduct)
{
    const CommandLineCase& c = GetParam();
    EXPECT_EQ(Scan(c.args), c.result);
    EXPECT_EQ(OperatingMode, c.mode);
    EXPECT_EQ(ProgrammerCommand, c.command);
    EXPECT_STREQ(CurrentProductName, c.product);
    // The exit code and the InitErrors bit must both follow from the result alone.
    bool rejected = c.result != 0;
    EXPECT_EQ(DOSReturnCode, rejected ? CMD_LINE_ERROR : 0);
    EXPECT_EQ((InitErrors & INIT_COMMAND_LINE_REJECTED) != 0, rejected);
}

constexpr int I = INTERACTIVE_MODE, C = COMMAND_MODE, R = -1025;

// PROGRAM PROMPTS is command 11 only as exactly two arguments; with a third it is plain PROGRAM,
// command 2. An unknown second word on its own is rejected, yet READ ignores one. 5680qzt and
// 5710QZT select VXN5681 and VXN5711.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{}, 0, I, 0, "VXN5470"}, CommandLineCase{{"vxn5470"}, 0, I, 0, "VXN5470"},
        CommandLineCase{{"VXN5681", "ignored"}, 0, I, 0, "VXN5681"}, CommandLineCase{{"5680qzt"}, 0, I, 0, "VXN5681"},
        CommandLineCase{{"5710QZT"}, 0, I, 0, "VXN5711"}, CommandLineCase{{"VXN5470A"}, 0, I, 0, "VXN5470A"},
        CommandLineCase{{"VXN547"}, R, I, 0, "VXN5470"}, CommandLineCase{{"VXN5"}, R, I, 0, "VXN5470"},
        CommandLineCase{{"VXN5470ABCDEF"}, R, I, 0, "VXN5470"}, // longer than the name field
        CommandLineCase{{""}, R, I, 0, "VXN5470"}, CommandLineCase{{"READ", "extra"}, 0, C, 1, "VXN5470"},
        CommandLineCase{{"program"}, 0, C, 2, "VXN5470"}, CommandLineCase{{"PROGRAM", "prompts"}, 0, C, 11, "VXN5470"},
        CommandLineCase{{"PROGRAM", "OTHER"}, R, I, 0, "VXN5470"},
        CommandLineCase{{"PROGRAM", "PROMPTS", "third"}, 0, C, 2, "VXN5470"},
        CommandLineCase{{"RDVERIFY"}, 0, C, 3, "VXN5470"}, CommandLineCase{{"RESET"}, 0, C, 4, "VXN5470"},
        CommandLineCase{{"WRITE"}, R, I, 0, "VXN5470"}));

class CommandTableWordsTest : public StationFixture {};

// Each row's words of the command table, typed in lower case, select its command in command mode.
TEST_F(CommandTableWordsTest, EveryRowIsSelectedByItsWords)
{
    for (const CommandEntry& entry : kCommandTable) {
        // Rows without a word cannot be typed.
        if (!entry.word)
            continue;
        std::vector<std::string> args = {entry.word};
        if (entry.secondWord)
            args.emplace_back(entry.secondWord);
        for (std::string& arg : args)
            for (char& c : arg)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The rows share one test, so without this a row could pass on what the row before it left
        // behind.
        ResetCoreGlobals();
        EXPECT_EQ(Scan(args), 0) << args[0];
        EXPECT_EQ(OperatingMode, COMMAND_MODE) << args[0];
        EXPECT_EQ(ProgrammerCommand, entry.command) << args[0];
    }
}

} // namespace
