// Placeholders until printing exists.
#include "core/ResultCodes.h"
#include "files/Printing.h"

int DataOutputPrinter(int) { return RESULT_NOT_IN_COMMAND_MODE; }
int PrintScreen() { return RESULT_NOT_IN_COMMAND_MODE; }
