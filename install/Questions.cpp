/*
 * Runs the installer's dialogue on the text screen and leaves the answers in the shared install
 * settings. ChooseLanguage comes first, because it loads the messages that the later questions
 * print by number. AskQuestions then goes through display, logging, port, directories and file
 * names, and starts again when the summary is refused. Answers are stored as they are accepted, so
 * another round offers those directories and names as the current values.
 */
#include "install/Questions.h"

#include "install/ControlFile.h"
#include "install/Input.h"
#include "install/InstallSettings.h"
#include "install/InstallText.h"
#include "install/Journal.h"
#include "install/Machine.h"
#include "install/NameRule.h"
#include "install/StartupChecks.h"
#include "platform/bios/Console.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/Video.h"
#include "platform/host/DriveMap.h"
#include "platform/host/Settings.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kAnswerSize = 128;
constexpr int kMaxDirectoryAnswer = 79;
// 8 characters, the point and 3 more.
constexpr int kMaxNameAnswer = 12;
constexpr int kTooLong = 68;

int AskLanguageNumber()
{
    bios::clrscr();
    for (int i = 0; i < LanguageCount; ++i) {
        // Up to 9 languages are set apart by blank lines; a longer menu has one only before its
        // first entry.
        if (LanguageCount < 10 || i == 0)
            Print("\n");
        Print(Languages[i].menuText);
        Print("\n");
    }
    char answer[kAnswerSize];
    ReadAnswer(answer, sizeof answer);
    char* end = nullptr;
    long number = std::strtol(answer, &end, 10);
    // Blanks may follow the number, but nothing else: "2 " is 2, while "2x", an empty line or a
    // number above LanguageCount gives 0, and ChooseLanguage asks again.
    if (end == answer || end[std::strspn(end, " \t")] != '\0' || number < 1 || number > LanguageCount)
        return 0;
    return static_cast<int>(number);
}

struct DisplayOption {
    int videoMode; // 0: the mode found
    int storedMode;
    int unavailableOn[4]; // adapter codes, -1 ends
};
// The first option excludes no adapter, so there is always one to choose. The last fills all four
// places of its list and needs no -1, because the loop in Available also ends with the array.
constexpr DisplayOption kDisplayOptions[4] = {
    {0, 0, {-1}},
    {7, 7, {1, 2, 3, -1}},
    {2, 2, {0, -1}},
    {3, 3, {0, 2, 4, 6}},
};

bool Available(const DisplayOption& option)
{
    for (int adapter : option.unavailableOn) {
        if (adapter < 0)
            break;
        if (adapter == DisplayAdapter)
            return false;
    }
    return true;
}

// Shows the options and reads one until a valid one is chosen (0-based).
int ChooseDisplayOption()
{
    for (;;) {
        bios::clrscr();
        PrintMessage(11);
        PrintMessage(12);
        for (int i = 0; i < 4; ++i) {
            PrintFormatted("\n%s %s\n",
                           {InstallMessages[13 + i], Available(kDisplayOptions[i]) ? "" : InstallMessages[17]});
        }
        Print("\n");
        PrintMessage(0);
        int key = ReadChoiceKey();
        // Enter stands for 1. Keys other than 1 to 9 become 0, and 5 to 9 fail the range test
        // below, so neither reaches the table.
        int value = key == KEY_ENTER ? 1 : (key >= '1' && key <= '9') ? key - '0' : 0;
        if (value >= 1 && value <= 4 && Available(kDisplayOptions[value - 1]))
            return value - 1;
        Beep();
    }
}

void ShowColourTest(int videoMode)
{
    static const uint8_t kColourAttributes[4] = {0x47, 0x70, 0x17, 0x07};
    static const uint8_t kOtherAttributes[4] = {0x0F, 0x70, 0x07, 0x07};
    const uint8_t* attributes = videoMode == 3 ? kColourAttributes : kOtherAttributes;
    const char* text = InstallMessages[19];
    size_t quarter = std::strlen(text) / 4;
    bios::clrscr();
    for (int part = 0; part < 4; ++part) {
        char piece[kMessageSize];
        // The last part takes what the division leaves over: a text of 42 characters is shown as
        // 10, 10, 10 and 12.
        size_t length = part < 3 ? quarter : std::strlen(text + 3 * quarter);
        std::memcpy(piece, text + part * quarter, length);
        piece[length] = '\0';
        bios::textattr(attributes[part]);
        Print(piece);
    }
    Print("\r\n");
    bios::textattr(0x07);
}

// Step 1: the display mode, tried on the screen until the operator accepts it.
bool AskDisplayMode()
{
    for (;;) {
        const DisplayOption& option = kDisplayOptions[ChooseDisplayOption()];
        // The first option has no mode of its own and takes the one AskQuestions recorded at the
        // start, not one tried and rejected since.
        int mode = option.videoMode ? option.videoMode : StartVideoMode;
        if (mode != 0)
            bios::SetVideoMode(mode);
        // Reading the mode back shows whether it was really set; if not, the questions end here
        // instead of offering the menu again.
        if (bios::GetVideoMode() != mode)
            return false;
        ShowColourTest(mode);
        if (WaitForEnterOrEscape()) {
            bios::clrscr();
            // Stored only after Enter. For the first option this is 0, not the number of the mode
            // in use.
            DisplayMode = option.storedMode;
            return true;
        }
    }
}

// Reads a choice of two; Enter counts as 1. Returns 1 or 2, or 0 for another key.
int ReadChoiceOfTwo()
{
    int key = ReadChoiceKey();
    if (key == KEY_ENTER || key == '1')
        return 1;
    return key == '2' ? 2 : 0;
}

void AskLogging()
{
    for (;;) {
        PrintMessage(20);
        Print("\n");
        PrintMessage(21);
        PrintMessage(22);
        Print("\n");
        PrintMessage(1);
        int choice = ReadChoiceOfTwo();
        if (choice) {
            // Enter or 1 leaves logging off and 2 turns it on, which also brings up the question
            // for the log directory.
            LoggingEnabled = choice == 2;
            return;
        }
        Beep();
        bios::clrscr();
    }
}

void AskSerialPort()
{
    // With fewer than two ports there is nothing to choose. ComPort counts from 0, so choice 2 is
    // stored as 1.
    if (SerialPortCount() < 2) {
        ComPort = 0;
        return;
    }
    for (;;) {
        PrintMessage(23);
        Print("\n");
        PrintMessage(24);
        PrintMessage(25);
        Print("\n");
        PrintMessage(2);
        int choice = ReadChoiceOfTwo();
        if (choice) {
            ComPort = choice - 1;
            return;
        }
        Beep();
    }
}

// Shows the question and the current value and reads an upper-case answer.
// False when the answer is longer than maxLength (refused with message 68).
bool ReadValue(int question, const char* current, char* answer, int maxLength)
{
    PrintMessage(question);
    PrintMessage(9, {current});
    ReadAnswer(answer, kAnswerSize);
    // The buffer of kAnswerSize is larger than both limits, 79 and 12, which leaves room to
    // recognise an overlong answer and refuse it.
    if (static_cast<int>(std::strlen(answer)) > maxLength) {
        Beep();
        PrintMessage(kTooLong);
        return false;
    }
    for (char* c = answer; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return true;
}

// A drive whose host directory is missing: the host setting to look at.
void NameMissingDriveDirectory(char drive)
{
    if (host::DriveDirectoryExists(drive))
        return;
    std::string setting = std::string("VXN_DRIVE_") + drive;
    std::string value = host::Setting(setting);
    std::string text = value.empty() ? "No host directory stands for drive " + std::string(1, drive) +
                                           ": (host setting " + setting + ").\n"
                                     : "Drive " + std::string(1, drive) + ": is " + setting + "=" + value +
                                           ", a host directory that does not exist.\n";
    Print(text.c_str());
}

void AskDirectory(int question, char* directory, bool dataDirectory)
{
    for (;;) {
        char answer[kAnswerSize];
        if (!ReadValue(question, directory, answer, kMaxDirectoryAnswer))
            continue;
        // An empty answer keeps the current value, which is still checked and has its missing
        // levels created.
        if (answer[0] == '\0')
            std::strcpy(answer, directory);
        int refusal = CheckAndCreateDirectory(answer, dataDirectory);
        if (refusal == 0) {
            // Copied only on success, so after a refusal the prompt still shows the old value. The
            // copy includes a backslash that CheckAndCreateDirectory may have appended.
            std::strcpy(directory, answer);
            return;
        }
        Beep();
        // Message 73 takes the drive letter and 74 the whole path. Both refusals come after the
        // letter was found to be A to Z, so answer[0] can be used to name the host setting below.
        if (refusal == 73)
            PrintMessage(refusal, {static_cast<int>(answer[0])});
        else if (refusal == 74)
            PrintMessage(refusal, {answer});
        else
            PrintMessage(refusal);
        if (refusal == 73 || refusal == 74)
            NameMissingDriveDirectory(answer[0]);
    }
}

// Repeats until the name is valid and differs from other, which is null for the first of the two
// names. An empty answer keeps the current name, but that name goes through the same tests.
void AskDataFileName(int question, char* name, const char* other)
{
    for (;;) {
        char answer[kAnswerSize];
        if (!ReadValue(question, name, answer, kMaxNameAnswer))
            continue;
        if (answer[0] == '\0')
            std::strcpy(answer, name);
        if (!IsValidDosName(answer)) {
            Beep();
            PrintMessage(75, {answer});
        } else if (other && std::strcmp(answer, other) == 0) {
            Beep();
            PrintMessage(76);
        } else {
            std::strcpy(name, answer);
            return;
        }
    }
}

void PrintLabelled(int label, const char* value) { PrintFormatted("%s %s", {InstallMessages[label], value}); }

// Shows the answers; true when the operator accepts them.
bool ShowSummary()
{
    bios::clrscr();
    PrintMessage(26);
    PrintMessage(27);
    // DisplayMode holds a storedMode from kDisplayOptions: 0, 7 and 2 are tested here, and what
    // remains is 3.
    PrintMessage(DisplayMode == 0 ? 28 : DisplayMode == 7 ? 29 : DisplayMode == 2 ? 30 : 31);
    PrintMessage(32);
    PrintMessage(LoggingEnabled ? 33 : 34);
    PrintMessage(35);
    PrintMessage(ComPort ? 37 : 36);
    PrintLabelled(38, InstallDirectory);
    PrintLabelled(39, DatabaseDirectory);
    PrintLabelled(40, DataFileDirectory);
    if (LoggingEnabled)
        PrintLabelled(41, LogDirectory);
    if (AsksDataFileNames()) {
        PrintLabelled(42, InDataFilename);
        PrintLabelled(43, OutDataFilename);
    }
    PrintMessage(44);
    PrintMessage(45);
    PrintMessage(10);
    return WaitForEnterOrEscape();
}

} // namespace

bool ChooseLanguage()
{
    // Stays 0 with a single language, since the loop is then skipped. Escape at the confirmation
    // leads back to the menu.
    ChosenLanguage = 0;
    while (LanguageCount > 1) {
        int number = AskLanguageNumber();
        if (number == 0) {
            Beep();
            continue;
        }
        Print(Languages[number - 1].confirmText);
        Print("\n");
        if (WaitForEnterOrEscape()) {
            ChosenLanguage = number - 1;
            break;
        }
    }
    if (LoadLanguageMessages(ChosenLanguage) != ControlFileResult::OK) {
        ReportReadError("INSTALL.DAT");
        return false;
    }
    return true;
}

bool AskQuestions()
{
    // Read before the loop, because AskDisplayMode changes the mode and a second round must still
    // know the one found at the start.
    StartVideoMode = bios::GetVideoMode();
    do {
        if (!AskDisplayMode())
            return false;
        AskLogging();
        AskSerialPort();
        AskDirectory(3, InstallDirectory, false);
        // Placed after InstallDirectory has been accepted and before the other directories are
        // asked for; it runs again in each round.
        CompleteInterruptedInstallation();
        AskDirectory(4, DatabaseDirectory, true);
        AskDirectory(5, DataFileDirectory, true);
        // Without logging, LogDirectory keeps its earlier value and the summary leaves it out.
        if (LoggingEnabled)
            AskDirectory(6, LogDirectory, true);
        if (AsksDataFileNames()) {
            AskDataFileName(7, InDataFilename, nullptr);
            // Must follow the question for the first name, which is passed as the one to differ
            // from.
            AskDataFileName(8, OutDataFilename, InDataFilename);
        }
    } while (!ShowSummary());
    return true;
}
