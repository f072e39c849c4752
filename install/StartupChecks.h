// The checks made before any question: DOS version, serial ports, memory,
// display adapter, the control file and the configuration template.
#pragma once

// Prints the text of the first failing check and returns false.
bool RunStartupChecks();

// Reads the configuration template (271 bytes, first byte 26) from path into
// ConfigTemplate. Prints the failure text and returns false when it is missing
// or wrong.
bool ReadConfigTemplate(const char* path);

// The failure texts of the control file, also used after the language choice.
void ReportFileMissing(const char* name);
void ReportReadError(const char* name);
