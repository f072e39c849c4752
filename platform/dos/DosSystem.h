// DOS system services beyond files: version, drive data, code page, the file
// name parser and buffered keyboard input.
#pragma once

#include <cstdint>

namespace dos {

// Interrupt 21h function 30h: the DOS version of the machine profile.
struct DosVersion {
    int major;
    int minor;
};
DosVersion GetDosVersion();

// Interrupt 21h function 1Ch: drive data of drive (0 the current drive, 1 A:,
// 2 B:, ...). Returns AL: the sectors per cluster, or 0xFF when the drive
// does not exist (data is then left unchanged).
struct DriveData {
    int sectorsPerCluster;
    int bytesPerSector;
    unsigned clusters;
    uint8_t mediaId; // F8h fixed disk, F0h floppy
};
constexpr int kInvalidDrive = 0xFF;
int GetDriveData(int drive, DriveData* data);

// Interrupt 21h function 6601h: the active and the system code page. Returns 0,
// or the DOS error code 1 (invalid function) on versions before 3.30.
int GetGlobalCodePage(int* active, int* system);

// Interrupt 21h function 29h: parses a file name into the name fields of a
// file control block. Control bits: 1 skip leading separators, 2 keep the
// drive, 4 keep the name, 8 keep the extension of *fcb when the text has none.
// Returns 0 (no wildcards), 1 (wildcards) or 0xFF (the drive does not exist);
// *end points at the first character not parsed.
struct FcbName {
    uint8_t drive; // 0 default, 1 A:, ...
    char name[8];  // blank-padded, upper case
    char extension[3];
};
constexpr int PARSE_SKIP_SEPARATORS = 0x01, PARSE_KEEP_DRIVE = 0x02, PARSE_KEEP_NAME = 0x04,
              PARSE_KEEP_EXTENSION = 0x08;
int ParseFileName(const char* text, int control, FcbName* fcb, const char** end);

// Interrupt 21h function 0Ah: reads a line from the keyboard with echo. At
// most size - 1 characters are taken (a further key beeps); Backspace removes
// the last one; Enter ends the line and starts a new one on the screen.
// Returns the length; buffer is terminated.
int ReadLine(char* buffer, int size);

} // namespace dos
