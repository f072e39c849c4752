// Placeholder until the command loop exists.
#include "core/ResultCodes.h"
#include "ui/Interface.h"

int GetCommand() { return RESULT_UI_NOT_STARTED; }
