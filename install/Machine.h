// What the installer knows of the PC and of where it was started from.
#pragma once

constexpr int kDisplayAdapterUnknown = 8;

// Upper-case drive letter of the program's own path.
extern char SourceDrive;
// The directory INSTALL.DAT and the configuration template are read from,
// ending with a backslash: the root of A: or B:, else the program's directory.
extern char SourceDirectory[80];
// Display adapter code 0 to 8 (see ClassifyDisplayAdapter).
extern int DisplayAdapter;
// The video mode found at start.
extern int StartVideoMode;

// Notes the source drive and directory from the program's path (DOS form).
void NoteSource(const char* programPath);

// From the BIOS equipment word.
int SerialPortCount();
int FloppyDriveCount();

// 0 MDA, 1 CGA, 2 MCGA mono, 3 MCGA colour, 4 EGA mono, 5 EGA colour, 6 VGA
// mono, 7 VGA colour, 8 not identified.
int ClassifyDisplayAdapter();
