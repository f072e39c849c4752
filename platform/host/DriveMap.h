// Drive letters to host directories. VXN_DRIVE_A ... VXN_DRIVE_Z; C: defaults
// to $HOME/.vxn/drive_c, which only the installer makes.
#pragma once

#include <string>

namespace host {

// Host directory of a drive ('A'-'Z', either case), or empty if it does not exist.
std::string DriveRoot(char drive);
bool DriveExists(char drive);
// Makes the host directory of drive C: when it is the default one and
// missing: the installer writes there; a program that only reads creates
// nothing.
void MakeDefaultDriveC();
// Whether the host directory a drive stands for is there: a drive may be
// mapped to a directory that is missing.
bool DriveDirectoryExists(char drive);

// Host path of a DOS path, resolving each existing element case-insensitively;
// a missing last element keeps its name in upper case. Relative paths resolve
// against the current directory of their drive. Empty when the drive does not exist.
std::string HostPath(const std::string& dosPath);

// Whether a host path of a drive stays inside the drive's host directory
// once every symbolic link on the way is resolved (the directory itself may
// be reached through links). With followLast clear the last element is the
// entry itself (what a rename or a removal acts on), not where a link there
// leads. Missing last elements are taken as named; a link that leads nowhere
// counts as outside.
bool InsideDrive(char drive, const std::string& hostPath, bool followLast);

// DOS path of a host path under a mapped drive, in upper case; empty when no
// drive holds it.
std::string DosPath(const std::string& hostPath);

// The drive letter ('A'-'Z') a DOS path names: its own or the current drive.
char DriveOfPath(const std::string& dosPath);

// The full DOS form of a DOS path: drive, current directory for a relative
// path, "." and ".." applied, upper case ("C:\VXN48\DATA.DB").
std::string FullDosPath(const std::string& dosPath);

// Current drive ('A'-'Z', C: at start) and the current directory of each
// drive as a DOS path without the drive ("\" or "\VXN48\DATA").
char CurrentDrive();
void SetCurrentDrive(char drive);
std::string CurrentDirectory(char drive);
void SetCurrentDirectory(char drive, const std::string& dosDir);

// Maps a drive to a host directory unless a VXN_DRIVE_x setting maps it
// (the installer makes its start directory drive A: this way).
void MapDefaultDrive(char drive, const std::string& hostDir);

namespace test {
void MapDrive(char drive, const std::string& hostDir); // empty: unmapped
// Forgets test and default mappings; C: current, every current directory the root.
void ResetDrives();
} // namespace test

} // namespace host
