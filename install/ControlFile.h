// The installer's control file INSTALL.DAT: languages, the file list, the
// language menu and the message texts of each language.
#pragma once

#include <vector>

constexpr int kMaxLanguages = 20;
constexpr int kControlLineSize = 82; // 81 characters and the terminator
constexpr int kDosNameSize = 13;

struct LanguageEntry {
    char code[4];
    int codePage;
    char menuText[kControlLineSize];
    char confirmText[kControlLineSize];
};

// File record flags: the low three bits are the installed file's attributes.
constexpr int kFlagLanguageExtension = 8;
constexpr int kFlagAttributeMask = 7;

struct FileRecord {
    char sourceName[kDosNameSize];
    char destinationName[kDosNameSize];
    short diskNumber;
    short directorySelector; // 1 database, 2 data file, 3 log, other the installation directory
    short flags;
};

extern LanguageEntry Languages[kMaxLanguages];
extern int LanguageCount;
extern std::vector<FileRecord> FileRecords;

enum class ControlFileResult { OK, MISSING, MALFORMED, TOO_MANY_LANGUAGES };

// Reads the languages, the file list and the menu texts; the file stays open
// for LoadLanguageMessages.
ControlFileResult ReadControlFile(const char* path);
// Reads the 83 message texts of language (0-based) into InstallMessages (the
// two characters \n in a text stand for a line feed) and closes the file. MALFORMED when a header does not match or a
// line is missing.
ControlFileResult LoadLanguageMessages(int language);
// Closes the file if it is still open.
void CloseControlFile();
