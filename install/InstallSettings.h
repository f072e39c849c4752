// The answers of the installation and the configuration template.
#pragma once

#include <cstdint>

constexpr int kConfigSize = 271;
constexpr int kConfigMarker = 0x1A;
constexpr int kDirectorySize = 80;
constexpr int kFileNameSize = 13;

// Offsets of CONFIG.VXN.
constexpr int kConfigUserGroup = 1, kConfigLogging = 2, kConfigDatabaseDirectory = 3, kConfigDataFileDirectory = 83,
              kConfigLogDirectory = 163, kConfigInDataFile = 243, kConfigOutDataFile = 256, kConfigDisplayMode = 269,
              kConfigComPort = 270;

enum UserGroups { POS = 0, SERVICING = 1, MANUFACTURING = 2, DEVELOPMENT = 3 };

// The configuration template as read from the source; bytes 0 and 1 are kept.
extern uint8_t ConfigTemplate[kConfigSize];

extern int ChosenLanguage; // 0-based
extern int DisplayMode;    // 0, 7, 2 or 3
extern int LoggingEnabled; // 0 or 1
extern int ComPort;        // 0 COM1, 1 COM2
extern char InstallDirectory[kDirectorySize];
extern char DatabaseDirectory[kDirectorySize];
extern char DataFileDirectory[kDirectorySize];
extern char LogDirectory[kDirectorySize];
extern char InDataFilename[kFileNameSize];
extern char OutDataFilename[kFileNameSize];

// Restores the defaults of every answer.
void ResetSettings();
// The user group of the template.
int TemplateUserGroup();
// True when the user group is asked for the command-mode data file names.
bool AsksDataFileNames();
