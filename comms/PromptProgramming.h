// The prompt texts in the pager's prompts EEPROM, and the prompt detail block
// (items 189 to 192 and a flag byte) at addresses counted from the length of
// the prompt data.
#pragma once

#include <cstdint>

#include "comms/LineFault.h"

constexpr unsigned kPromptWriteCycleMs = 120; // after a write, before the EEPROM is read

// Writes the prompt texts of the read-write set's product and variants and
// reads them back for comparison (noted as written, LineFault.h); the bytes a last partial block keeps after
// the data are read (confirmed) before and compared after too.
int ProgramPrompts(int showStatus);
// Writes and checks the detail block from the read-write data set.
int ProgramPromptDetails(int showStatus);
int WritePromptDetails(int product, int mask, uint8_t flags, const uint8_t bytes[kPromptDetailBytes]);
// The flag byte and the four detail bytes, each as two reads agree on it.
int ReadPromptDetails(int product, int mask, uint8_t* flags, uint8_t bytes[kPromptDetailBytes]);
