// The check at the end of a pager command that has seen a line fault. A
// request changed on the line can reach the pager as a write where the
// command does not write; such a command ends by reading back, confirmed,
// every row of the configuration EEPROM it has read or written and the
// prompt texts and details it has written, and puts back what the line
// changed.
#pragma once

#include <cstdint>

#include "comms/LinkRequests.h"

// Before a command: no line fault seen, nothing read, written or released.
void StartGuardedCommand();
// A row as the pager must hold it at the end: as first read, unless the
// command writes it.
void NoteRowRead(int rowAddress, const uint8_t row[kRowBytes]);
void NoteRowWritten(int rowAddress, const uint8_t row[kRowBytes]);
// A row write that got no acknowledgement: the pager may hold it or not.
// Found there by the check, it is named the station's own write, not the
// line's change.
void NoteRowWriteUnacknowledged(int rowAddress, const uint8_t row[kRowBytes]);
// The command has released the pager: the check releases it again.
void NoteReleaseSent();
// A confirmed read took the value of an agreeing pair of replies that its
// first intact reply contradicted: the station cannot know which the
// pager holds, and the command does not succeed (the first such read is
// named in the reason).
void NoteReadInDoubt(const uint8_t* payload, int length, const uint8_t* first, const uint8_t* taken, int count);

// After the command, which ended with result. Without a line fault seen, or
// with nothing read or written, result. Otherwise each row noted and each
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
