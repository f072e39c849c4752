// The configuration file CONFIG.VXN (271 bytes) beside the program.
#pragma once

constexpr int kDirectorySize = 80;
constexpr int kFilenameSize = 13;
// A path: a directory setting followed by a file name.
constexpr int kFilePathSize = kDirectorySize + kFilenameSize;
constexpr int kConfigFileSize = 271;
constexpr int kConfigPortOffset = 270;
constexpr int kConfigMarker = 0x1A;

extern const char* ConfigDataFile; // "CONFIG.VXN"
extern char ConfigFilePath[kFilePathSize];
extern int LoggingEnabled;
extern char DatabaseFileDirectory[kDirectorySize];
extern char DataFileDirectory[kDirectorySize];
extern char LogFileDirectory[kDirectorySize];
extern char InDataFilename[kFilenameSize];
extern char OutDataFilename[kFilenameSize];
extern int DisplayMode;
extern int ComPort;

int LoadConfigurationDataFile();
int UpdatePortInConfigFile(int port);
// True when the directory text (ending with a backslash) exists. False also
// when it cannot be searched (no file handle or memory left, no access);
// then *unsearchable, when given, is set to the host's reason.
bool DirectoryExists(char* directory, const char** unsearchable = nullptr);
