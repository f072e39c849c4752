// Placeholders until data files, the log display and printing exist.
#include "core/ResultCodes.h"
#include "files/ActivityLog.h"
#include "files/DataFiles.h"
#include "files/Printing.h"

int ReadFileInteractive() { return RESULT_NOT_IN_COMMAND_MODE; }
int WriteFileInteractive(int) { return RESULT_NOT_IN_COMMAND_MODE; }
int LogFileDisplay() { return RESULT_NOT_IN_COMMAND_MODE; }
int ArchiveFileDisplay() { return RESULT_NOT_IN_COMMAND_MODE; }
int DataOutputPrinter(int) { return RESULT_NOT_IN_COMMAND_MODE; }
int PrintScreen() { return RESULT_NOT_IN_COMMAND_MODE; }
