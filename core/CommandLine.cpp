#include "core/CommandLine.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/MessageFormat.h"
#include "core/Reporting.h"
#include "core/Station.h"

int ArgCount;
char* param1;
char* param2;
const char* DefaultProduct = "VXN5470";

namespace {
char EmptyText[] = "";

// The copies live for the whole run (a later scan replaces them).
std::string Argument1, Argument2;

char* UpperCaseCopy(std::string& copy, const char* text)
{
    copy = text;
    // The cast keeps characters above 7Fh from reaching toupper as negative values, which is
    // undefined.
    for (char& c : copy)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return copy.data();
}

int Rejected()
{
    RecordExitCode(CMD_LINE_ERROR);
    return RESULT_COMMAND_LINE_REJECTED;
}

// The row of the command table that the words select: the row whose second
// word is the one argument after the word, else the word's row without one.
// A word that takes a second word, followed by one argument that is none of
// them, selects nothing.
const CommandEntry* CommandOfWords()
{
    const CommandEntry* plain = nullptr;
    bool takesSecondWord = false;
    for (const CommandEntry& entry : kCommandTable) {
        if (!entry.word || std::strcmp(param1, entry.word) != 0)
            continue;
        if (!entry.secondWord) {
            plain = &entry;
            continue;
        }
        takesSecondWord = true;
        if (ArgCount == 3 && std::strcmp(param2, entry.secondWord) == 0)
            return &entry;
    }
    return takesSecondWord && ArgCount == 3 ? nullptr : plain;
}
} // namespace

int ScanCommandLine(int argc, char** argv)
{
    // Set first, so a run without a product code keeps the default.
    CopyText(CurrentProductName, DefaultProduct);
    if (argc <= 1) {
        OperatingMode = INTERACTIVE_MODE;
        return 0;
    }
    GetCommandLine(argc, argv);
    if (ValidateCommandLine() < 0) {
        InitErrors |= INIT_COMMAND_LINE_REJECTED;
        RecordExitCode(CMD_LINE_ERROR);
        return RESULT_COMMAND_LINE_REJECTED;
    }
    return 0;
}

void GetCommandLine(int argc, char** argv)
{
    ArgCount = argc;
    // Absent arguments become empty text, so the comparisons never meet a null pointer.
    param1 = EmptyText;
    param2 = EmptyText;
    if (argc >= 2)
        param1 = UpperCaseCopy(Argument1, argv[1]);
    if (argc >= 3)
        param2 = UpperCaseCopy(Argument2, argv[2]);
}

int ValidateCommandLine()
{
    static char Model5681[] = "VXN5681";
    static char Model5711[] = "VXN5711";
    if (ArgCount <= 1)
        return 0;
    if (std::strcmp(param1, "5680QZT") == 0)
        param1 = Model5681;
    if (std::strcmp(param1, "5710QZT") == 0)
        param1 = Model5711;

    if (std::strncmp(param1, "VXN5", 4) == 0) {
        bool digits = std::isdigit(static_cast<unsigned char>(param1[4])) &&
                      std::isdigit(static_cast<unsigned char>(param1[5])) &&
                      std::isdigit(static_cast<unsigned char>(param1[6]));
        // A product name longer than the field holds is refused rather than cut,
        // so that a mistyped code never selects another product.
        if (!digits || std::strlen(param1) >= sizeof CurrentProductName)
            return Rejected();
        CopyText(CurrentProductName, param1);
        ProgrammerCommand = 0;
        OperatingMode = INTERACTIVE_MODE;
        return 0;
    }
    const CommandEntry* entry = CommandOfWords();
    if (!entry)
        return Rejected();
    OperatingMode = COMMAND_MODE;
    ProgrammerCommand = entry->command;
    return 0;
}
