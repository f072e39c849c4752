/*
 * Answers DOS system calls from the host and the machine profile. Version and code page come from
 * the profile, drive data from the file system behind the drive's directory, and line input from
 * the BIOS keyboard and screen calls. ParseFileName moves one pointer through the text; ParseField
 * advances it over the name and then the extension, and reports whether it found anything. No
 * state is kept here between calls.
 */
#include "platform/dos/DosSystem.h"

#include "platform/bios/Console.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/DosFile.h"
#include "platform/host/DriveMap.h"
#include "platform/host/Settings.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace dos {

DosVersion GetDosVersion()
{
    host::MachineProfile machine = host::Machine();
    return {machine.dosMajor, machine.dosMinor};
}

int GetDriveData(int drive, DriveData* data)
{
    // getdisk counts from 0 and this call from 1, so a current drive C: (2) becomes 3.
    if (drive == 0)
        drive = getdisk() + 1;
    if (drive < 1 || drive > 26)
        return kInvalidDrive;
    char letter = static_cast<char>('A' + drive - 1);
    std::string root = host::DriveRoot(letter);
    if (root.empty())
        return kInvalidDrive;
    constexpr int kSectorsPerCluster = 8, kBytesPerSector = 512;
    std::error_code error;
    std::filesystem::space_info space = std::filesystem::space(root, error);
    // A cluster is 4096 bytes here. The count is capped at 0xFFFF below, so 1 GB, which is 262144
    // clusters, is reported as 65535. If the host cannot tell the size, the call still succeeds
    // with 0 clusters.
    uintmax_t clusters = error ? 0 : space.capacity / (kSectorsPerCluster * kBytesPerSector);
    data->sectorsPerCluster = kSectorsPerCluster;
    data->bytesPerSector = kBytesPerSector;
    data->clusters = static_cast<unsigned>(clusters > 0xFFFF ? 0xFFFF : clusters);
    data->mediaId = letter <= 'B' ? 0xF0 : 0xF8;
    return kSectorsPerCluster;
}

int GetGlobalCodePage(int* active, int* system)
{
    DosVersion version = GetDosVersion();
    if (version.major < 3 || (version.major == 3 && version.minor < 30))
        return 1;
    int page = host::Machine().codePage;
    *active = page;
    *system = page;
    return 0;
}

namespace {

bool IsSeparator(char c) { return std::strchr(":.;,=+", c) != nullptr; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsTerminator(char c)
{
    // The cast keeps characters from 0x80 up out of the control range. The closing zero byte is a
    // terminator, which is what stops ParseField at the end of the text.
    return static_cast<unsigned char>(c) <= ' ' || std::strchr(".\"/\\[]:|<>+=;,", c) != nullptr;
}

// Copies a name field of `size` characters; returns true when it holds a wildcard.
bool ParseField(const char*& p, char* field, int size, bool& any)
{
    bool wildcard = false;
    int n = 0;
    any = false;
    while (!IsTerminator(*p)) {
        any = true;
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        ++p;
        // They are still consumed, so that the pointer reaches the dot: "LONGFILENAME.TXT" gives
        // LONGFILE and TXT.
        if (n >= size)
            continue; // excess characters are dropped
        if (c == '*') {
            while (n < size)
                field[n++] = '?';
            wildcard = true;
        } else {
            wildcard |= c == '?';
            field[n++] = c;
        }
    }
    // An empty field is left unwritten, so the caller must test any before it copies the buffer.
    while (any && n < size)
        field[n++] = ' ';
    return wildcard;
}

} // namespace

int ParseFileName(const char* text, int control, FcbName* fcb, const char** end)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    if (control & PARSE_SKIP_SEPARATORS) {
        while (IsSeparator(*p) || IsBlank(*p))
            ++p;
    }
    int result = 0;
    if (std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
        fcb->drive = static_cast<uint8_t>(letter - 'A' + 1);
        // Parsing goes on, so the name fields and *end are filled in even for a missing drive; at
        // the end 0xFF takes precedence over the wildcard result.
        if (!host::DriveExists(letter))
            result = 0xFF;
        p += 2;
    } else if (!(control & PARSE_KEEP_DRIVE)) {
        fcb->drive = 0;
    }

    bool any = false;
    char name[8];
    bool wildcard = ParseField(p, name, 8, any);
    if (any)
        std::memcpy(fcb->name, name, 8);
    else if (!(control & PARSE_KEEP_NAME))
        std::memset(fcb->name, ' ', 8);

    char extension[3];
    bool hasExtension = false;
    if (*p == '.') {
        ++p;
        wildcard |= ParseField(p, extension, 3, hasExtension);
        if (!hasExtension)
            std::memset(extension, ' ', 3);
        // A dot with nothing after it still names an extension, a blank one. "NAME." therefore
        // clears the field even under PARSE_KEEP_EXTENSION, while "NAME" keeps it.
        hasExtension = true;
    }
    if (hasExtension)
        std::memcpy(fcb->extension, extension, 3);
    else if (!(control & PARSE_KEEP_EXTENSION))
        std::memset(fcb->extension, ' ', 3);

    *end = p;
    if (result == 0xFF)
        return result;
    return wildcard ? 1 : 0;
}

// size must be at least 1, because the terminator is written even for an empty line.
int ReadLine(char* buffer, int size)
{
    constexpr int kBell = 0x07;
    int length = 0;
    for (;;) {
        int key = bios::bioskey(0);
        if (key == KEY_ENTER) {
            bios::cputs("\n");
            break;
        }
        if (key == KEY_BACKSPACE) {
            if (length > 0) {
                --length;
                // Steps back, blanks the character and steps back again, so the screen matches the
                // shortened buffer.
                bios::cputs("\b \b");
            }
            continue;
        }
        if (key < ' ' || key > 0xFF)
            continue; // control and extended keys are not part of a line
        // Keeps one place for the terminator: with size 5 the fifth character beeps. Enter and
        // Backspace are handled earlier, so a full line can still be ended or corrected.
        if (length >= size - 1) {
            bios::putch(kBell);
            continue;
        }
        buffer[length++] = static_cast<char>(key);
        bios::putch(key);
    }
    buffer[length] = '\0';
    return length;
}

} // namespace dos
