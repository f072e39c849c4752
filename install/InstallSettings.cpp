/*
 * Holds the answers the installation steps share, with their defaults, and reads the user group
 * from the configuration template.
 */
#include "install/InstallSettings.h"

#include <cstring>

uint8_t ConfigTemplate[kConfigSize];

int ChosenLanguage = 0;
int DisplayMode = 0;
int LoggingEnabled = 0;
int ComPort = 0;
char InstallDirectory[kDirectorySize];
char DatabaseDirectory[kDirectorySize];
char DataFileDirectory[kDirectorySize];
char LogDirectory[kDirectorySize];
char InDataFilename[kFileNameSize];
char OutDataFilename[kFileNameSize];

// Leaves ConfigTemplate alone.
void ResetSettings()
{
    ChosenLanguage = 0;
    DisplayMode = 0;
    LoggingEnabled = 0;
    ComPort = 0;
    std::strcpy(InstallDirectory, "C:\\VXN48\\");
    std::strcpy(DatabaseDirectory, "C:\\VXN48\\DATABASE\\");
    std::strcpy(DataFileDirectory, "C:\\VXN48\\DATAFILE\\");
    std::strcpy(LogDirectory, "C:\\VXN48\\LOG\\");
    std::strcpy(InDataFilename, "VXN48IN.DAT");
    std::strcpy(OutDataFilename, "VXN48OUT.DAT");
}

int TemplateUserGroup() { return ConfigTemplate[kConfigUserGroup]; }

// Depends on byte 1 of the template, which must be loaded first: a zeroed template counts as POS
// and gives false.
bool AsksDataFileNames() { return TemplateUserGroup() != POS && TemplateUserGroup() != SERVICING; }
