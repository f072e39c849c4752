// The check at the end of a pager command that has seen a line fault. A
// request changed on the line can reach the pager as a write where the
// command does not write; such a command ends by reading back, confirmed,
// every row of the configuration EEPROM it has read or written and the
// prompt texts and details it has written, and puts back what the line
// changed.
#pragma once

#include <cstdint>

#include "comms/LineFault.h"

// Before a command: no line fault seen, nothing read, written or released
// (the state of LineFault.h forgotten).
void StartGuardedCommand();

// After the command, which ended with result. Without a line fault seen, or
// with nothing read or written, result. Otherwise the reason goes to the
// diagnostics and each row noted and each
// prompt region written is read back; one that differs is written back and
// verified, and the reads go on until every place has been found as held
// by a read that no later repair or line fault could have undone. The repairs go to the diagnostics and,
// interactively, to the status line; the command ends with result unless it
// succeeded and the check failed or a read was in doubt: then -1028 with
// exit code 51 (interactively reported, -1).
int GuardPagerAfterCommand(int result);

// Bytes the pager must hold: a row of the configuration EEPROM (busAddress
// kConfigurationRows, address the row address), or 1, 4 or 16 bytes of the
// prompts EEPROM at its bus address, of which the first heldCount are held
// (the rest, after the data of a last prompt block, are what the pager holds).
constexpr int kConfigurationRows = -1;
struct HeldPlace {
    int busAddress, address, count;
    const uint8_t* held;
    int heldCount;
};
// Reads the place back (confirmed); when it differs, writes it again and
// verifies it, counting the repair. 0, -1026 when it still differs, or the
// failing request's result.
int PutBackIfChanged(const HeldPlace& place, int* repairs);
