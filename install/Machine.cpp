/*
 * Derives the source drive and directory from the program's path, and asks the BIOS for ports,
 * floppy drives and the display adapter.
 */
#include "install/Machine.h"

#include "platform/bios/Equipment.h"
#include "platform/bios/Video.h"

#include <cctype>
#include <cstdio>
#include <cstring>

char SourceDrive = 'A';
char SourceDirectory[80] = "A:\\";
int DisplayAdapter = kDisplayAdapterUnknown;
int StartVideoMode = 3;

void NoteSource(const char* programPath)
{
    SourceDrive = static_cast<char>(std::toupper(static_cast<unsigned char>(programPath[0])));
    if (SourceDrive == 'A' || SourceDrive == 'B') {
        std::snprintf(SourceDirectory, sizeof SourceDirectory, "%c:\\", SourceDrive);
        return;
    }
    const char* last = std::strrchr(programPath, '\\');
    // C:\SETUP\INSTALL.EXE gives C:\SETUP\; the minimum of 3 keeps at least C:\.
    size_t length = last ? static_cast<size_t>(last - programPath) + 1 : 0;
    if (length < 3)
        length = 3;
    if (length >= sizeof SourceDirectory)
        length = sizeof SourceDirectory - 1;
    std::strncpy(SourceDirectory, programPath, length);
    SourceDirectory[length] = '\0';
}

// Bits 9 to 11 hold the count: 0x0400 gives 2.
int SerialPortCount() { return (bios::_bios_equiplist() >> 9) & 7; }

int FloppyDriveCount()
{
    unsigned equipment = bios::_bios_equiplist();
    // Bit 0 tells whether there are drives, bits 6 and 7 their number less one: 0x41 gives 2.
    return (equipment & 1) ? static_cast<int>(((equipment >> 6) & 3) + 1) : 0;
}

int ClassifyDisplayAdapter()
{
    bios::DisplayCombination combination;
    // Goes from the most specific query to the least: where the display combination is not
    // supported, the EGA call is tried, then the video mode alone.
    if (bios::ReadDisplayCombination(&combination)) {
        switch (combination.active) {
        case 0x01: return 0;
        case 0x02: return 1;
        case 0x04: return 5;
        case 0x05: return 4;
        case 0x07: return 6;
        case 0x08: return 7;
        case 0x0A:
        case 0x0C: return 3;
        case 0x0B: return 2;
        default: return kDisplayAdapterUnknown;
        }
    }
    bios::EgaInformation ega;
    // A memory size code above 3 is taken as no EGA.
    if (bios::ReadEgaInformation(&ega) && ega.memorySize <= 3)
        return ega.monochrome ? 4 : 5;
    int mode = bios::GetVideoMode();
    if (mode == 7)
        return 0;
    return mode < 7 ? 1 : kDisplayAdapterUnknown;
}
