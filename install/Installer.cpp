/*
 * Runs the installation as a fixed sequence: reset, startup checks, language, questions, copies,
 * closing notes. A stage that returns false ends the run with status 1. Later stages read globals
 * that earlier ones fill, such as ChosenLanguage and InstallDirectory, so the order matters. The
 * installed flag tells the end-of-input handler whether there is still something to undo.
 */
#include "install/Installer.h"

#include "install/ControlFile.h"
#include "install/CopyFiles.h"
#include "install/Input.h"
#include "install/InstallSettings.h"
#include "install/InstallText.h"
#include "install/Machine.h"
#include "install/NameRule.h"
#include "install/Questions.h"
#include "install/StartupChecks.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/DosSystem.h"

#include <cstring>
#include <string>

namespace {

bool installed = false;

// Scripted input that runs out before the files are in place: the copies are
// removed and the operator learns what was made so far.
void InputEndedEarly()
{
    // After a complete copy the closing notes still wait for Enter; input ending there must not
    // remove the installed files.
    if (installed)
        return;
    RemoveUnfinishedCopies();
    Print("\n\nThe input ended before the installation was complete; nothing was installed.\n");
    if (DirectoriesMade.empty()) {
        Print("No directory was made.\n");
        return;
    }
    Print("Directories made so far:\n");
    for (const std::string& directory : DirectoriesMade)
        Print(("  " + directory + "\n").c_str());
}

void ShowCodePageNotes()
{
    if (ChosenLanguage == 0)
        return;
    int codePage = Languages[ChosenLanguage].codePage;
    dos::DosVersion version = dos::GetDosVersion();
    // The global code page call came with DOS 3.3, so 3.20 gets its own messages without a query.
    if (version.major == 3 && version.minor == 20) {
        Print("\n");
        PrintMessage(50);
        PrintMessage(51);
        PrintMessage(52);
        return;
    }
    int active = 0, system = 0;
    // No advice is needed when the wanted page is already active, and none is given when the query
    // fails.
    if (dos::GetGlobalCodePage(&active, &system) != 0 || active == codePage)
        return;
    Print("\n");
    PrintMessage(53);
    PrintMessage(54);
    PrintMessage(56, {codePage});
    Print("\n");
    PrintMessage(55);
    PrintMessage(57);
    PrintMessage(58, {codePage});
    PrintMessage(59, {codePage});
    Print("\n");
    PrintMessage(60);
}

void ShowClosingNotes()
{
    for (int n = 61; n <= 66; ++n)
        PrintMessage(n);
    Print("\n");
    PrintMessage(67);
    WaitForEnter();
}

// Leaves the operator in the installation directory on its drive.
void EnterInstallDirectory()
{
    char directory[kDirectorySize];
    std::strcpy(directory, InstallDirectory);
    size_t length = std::strlen(directory);
    // The stored directory ends with a backslash, which chdir gets only for a root: "C:\VXN\"
    // becomes "C:\VXN", while "C:\" has length 3 and stays whole.
    if (length > 3)
        directory[length - 1] = '\0';
    dos::chdir(directory);
    dos::setdisk(directory[0] - 'A');
}

} // namespace

int RunInstallation(const char* programPath)
{
    ResetSettings();
    installed = false;
    DirectoriesMade.clear();
    bios::SetEndOfInputHandler(InputEndedEarly);
    NoteSource(programPath);
    bios::clrscr();
    PrintFormatted("VXN48 Pager Programmer Installation Utility Version %s\n", {kInstallerVersion});
    if (!RunStartupChecks())
        return 1;
    if (!ChooseLanguage() || !AskQuestions())
        return 1;
    if (!CopyAllFiles())
        return 1;
    // Must precede the closing notes, whose wait for Enter can trigger InputEndedEarly.
    installed = true;
    bios::clrscr();
    PrintMessage(49);
    ShowCodePageNotes();
    ShowClosingNotes();
    EnterInstallDirectory();
    return 0;
}
