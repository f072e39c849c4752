// The help window with the help file VXNHELP.HLP, and the EEPROM dump.
#pragma once

#include "platform/kit/Form.h"

// The help window; t is the transaction whose F1 called it, or null.
int HelpRoutine(kit::TRANSACTION t);
// The 64 bytes of EEPROMMap in a window until Esc.
int DumpEEPROM();
