// The table of calls up the stack (core/Hooks.h), filled in by the program.
#pragma once

#include "core/Hooks.h"

// Fills the table in for the operating mode.
void FillInHooks(int mode);
