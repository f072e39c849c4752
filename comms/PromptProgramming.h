// The prompt texts in the pager's prompts EEPROM, and the prompt detail block
// (items 189 to 192 and a flag byte) at addresses counted from the length of
// the prompt data.
#pragma once

#include <vector>

#include "comms/PagerGuard.h"

#include <cstdint>

constexpr int kPromptDetailBytes = 4;
constexpr unsigned kPromptWriteCycleMs = 120; // after a write, before the EEPROM is read

// Command 11 in interactive mode.
int ProgramPromptsInteractive();
// Writes the prompt texts of the read-write set's product and variants and
// reads them back for comparison; the bytes a last partial block keeps after
// the data are read (confirmed) before and compared after too.
int ProgramPrompts(int showStatus);
// Writes and checks the detail block from the read-write data set.
int ProgramPromptDetails(int showStatus);
int WritePromptDetails(int product, int mask, uint8_t flags, const uint8_t bytes[kPromptDetailBytes]);
// The flag byte and the four detail bytes, each as two reads agree on it.
int ReadPromptDetails(int product, int mask, uint8_t* flags, uint8_t bytes[kPromptDetailBytes]);

// The places of the prompt texts and the detail block the command has
// written, for the check at its end (PagerGuard.h), added to places. 0, or
// the failure of finding the detail block.
int AddPromptPlacesWritten(std::vector<HeldPlace>& places);
// Before a command and after its check: nothing written.
void ForgetPromptsWritten();
// Whether the command has written prompt texts or details.
bool AnyPromptsWritten();
