// What may leave the pager other than a command must leave it, in one place:
// whether the command has met a line fault or a failed check and why, the
// rows as first read or as written, the prompt places written, and whether it
// released the pager. The link, the row and prompt writes and the operations
// note into it; the check after the command (PagerGuard.h) reads it.
#pragma once

#include <cstdint>

#include "comms/LinkFrame.h"
#include "comms/LinkRequests.h"

constexpr int kLineFaultReasonSize = 120;
constexpr int kPromptDetailBytes = 4;

struct LineFaultState {
    // A failed attempt, replies to one read that disagree (a request may
    // have reached the pager changed on the line), a failed verification of
    // what was written, a reset sequence cut off with a flag bit set.
    bool inDoubt;
    char reason[kLineFaultReasonSize]; // the first of these
    uint8_t rowsHeld[kEEPROMBytes];    // by row address, as the pager must hold them
    unsigned rowsKnown;                // bit r: row r read or written
    uint8_t rowsUnacknowledged[kEEPROMBytes];
    unsigned rowsWithoutAck; // bit r: the last write of row r got no acknowledgement
    bool releaseSent;
    // The first confirmed read whose value is in doubt.
    struct {
        bool seen;
        char place[80];
        uint8_t first[kMaxPayload], taken[kMaxPayload];
        int count;
    } readInDoubt;
    // The prompt texts written, their data kept until forgotten.
    struct {
        int busAddress, offset, length;
        uint8_t* bytes; // owned: from GetPromptsData
    } texts;
    struct {
        bool written;
        int product, mask;
        uint8_t flags;
        uint8_t bytes[kPromptDetailBytes];
    } details;
};

// The state of the command running.
const LineFaultState& PagerLineFault();

// Line faults met since the program started: failed attempts and confirmed
// reads whose replies disagreed. The check after a command reads again what
// a fault during it may have changed.
extern unsigned LineFaults;

// Before a command and after its check: nothing seen, read, written or released.
void ForgetLineFault();
// A line fault: counted, and the pager in doubt with the reason.
void ReportLineFault(const char* reason);
// A check that failed: the pager in doubt with the reason.
void PutPagerInDoubt(const char* reason);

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
// The prompt texts written: the state takes bytes (from GetPromptsData) over.
void NotePromptTextsWritten(int busAddress, int offset, uint8_t* bytes, int length);
void NotePromptDetailsWritten(int product, int mask, uint8_t flags, const uint8_t bytes[kPromptDetailBytes]);
