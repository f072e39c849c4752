// The installation from start to end.
#pragma once

constexpr const char* kInstallerVersion = "1.3";

// Runs the whole installation for the program path (DOS form, as argv[0]).
// Returns the exit status: 0 after a complete installation, 1 on failure.
int RunInstallation(const char* programPath);
