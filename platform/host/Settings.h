// Host settings: VXN_* variables from the environment, or NAME=value lines of
// VXNHOST.INI in the program's directory (the environment wins).
#pragma once

#include <string>

namespace host {

// The value of a setting, or the empty text when unset.
std::string Setting(const std::string& name);
bool HasSetting(const std::string& name);

// The real host path of the program file the station started: the file that
// VXN_PROGRAM names (a station's launcher sets it before it starts the
// packaged program), else the running executable. Empty when unknown.
std::string ProgramFile();
// The directory of ProgramFile(), where CONFIG.VXN and VXNHOST.INI lie.
std::string ProgramDirectory();
// The program's own path as DOS would pass it in argv[0]: its DOS path through
// the drive map (e.g. "C:\VXN48\VXNTOOL.EXE").
std::string ProgramDosPath();

// Machine profile (VXN_DOS_VERSION, VXN_MEMORY_KB, VXN_FLOPPIES, VXN_VIDEO, VXN_CODEPAGE).
struct MachineProfile {
    int dosMajor = 6, dosMinor = 22;
    int memoryKb = 640;
    int floppies = 2;
    std::string video = "vga-colour";
    int codePage = 437;
};
MachineProfile Machine();

namespace test {
// Settings for a test: replaces environment and file (empty value = unset).
void SetSetting(const std::string& name, const std::string& value);
void ClearSettings();
void SetProgramDirectory(const std::string& hostDir);
} // namespace test

} // namespace host
