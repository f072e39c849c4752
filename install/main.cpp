// vxninst: installs the pager programmer from its installation medium.
#include "install/Installer.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/ProgramExit.h"
#include "platform/host/DriveMap.h"
#include "platform/host/Settings.h"

#include <string>

int main()
{
    bios::SetEndOfInputStatus(1);
    // The directory the installer was started from is drive A: when no drive maps it.
    std::string start = host::ProgramDirectory();
    if (host::DosPath(start).empty())
        host::MapDefaultDrive('A', start);
    std::string programPath = host::ProgramDosPath();
    dos::exit(RunInstallation(programPath.c_str()));
}
