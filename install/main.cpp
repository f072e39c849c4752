// vxninst: installs the pager programmer from its installation medium.
#include "install/Installer.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/ProgramExit.h"
#include "platform/dos/ProgramStart.h"
#include "platform/host/DriveMap.h"
#include "platform/host/InformationRequest.h"
#include "platform/host/Settings.h"

#include <string>

namespace {
constexpr const char* kUsage =
    "usage: vxninst                installs the pager programmer from the medium it is started\n"
    "                              from, asking for the settings and the installation directory\n"
    "       vxninst --help | -h | --version\n"
    "The host settings (VXN_DRIVE_A ... VXN_DRIVE_Z, VXN_COM1, VXN_COM2) say which host\n"
    "directories and lines the drives and ports are.\n";
}

int main(int argc, char** argv)
{
    if (host::AnswerInformationRequest(argc, argv, kUsage, "vxninst (vxn48) " VXN_VERSION))
        return 0;
    dos::StartProgram();
    bios::KeepScreenTextAtExit(); // its checks, errors and summary stay readable
    bios::SetEndOfInputStatus(1);
    // The directory the installer was started from is drive A: when no drive maps it.
    std::string start = host::ProgramDirectory();
    if (host::DosPath(start).empty())
        host::MapDefaultDrive('A', start);
    host::MakeDefaultDriveC(); // the usual place of the station
    std::string programPath = host::ProgramDosPath();
    dos::exit(RunInstallation(programPath.c_str()));
}
