// What a pager command found in the pager before it changed it, and what it
// left there, for the pager history. Every read of a row or a prompt place
// is noted; before a write changes a place whose earlier state is not kept
// yet, the history is told (Hooks.KeepPagerHistory), so that nothing is
// overwritten before what it held is on disk.
#pragma once

#include <cstdint>

#include "comms/LinkRequests.h"

// The prompt text blocks of a product and its detail bytes.
constexpr int kMaxPromptPlaces = 128;

struct PromptPlaceState {
    uint8_t busAddress;
    uint16_t address;
    uint8_t count; // 1, 4 or 16
    bool beforeKnown, afterKnown;
    uint8_t before[kPromptBlockBytes];
    uint8_t after[kPromptBlockBytes];
};

struct PagerStates {
    int command;        // the command of the command table
    bool kept;          // the station keeps a history: the states are kept
    bool changed;       // the command has written to the pager
    uint8_t rowsBefore; // bit r: row r of before, as first read
    uint8_t rowsAfter;  // bit r: row r of after, as last read or written
    uint8_t before[kEEPROMBytes];
    uint8_t after[kEEPROMBytes];
    int placeCount;
    PromptPlaceState places[kMaxPromptPlaces];
};

extern PagerStates PagerHistoryStates;

// Before a command: nothing known, nothing written; whether a history is kept.
void StartPagerStates(int command);
void NoteStateRowRead(int rowAddress, const uint8_t row[kRowBytes]);
// The six bytes of a row of the pager, by its row address (0, 8 ... 56), as
// two reads agree on them or as one read gives `expected` (when not null);
// noted for the history and, the first row read, as what the pager must
// hold at the end of the command (LineFault.h).
int ReadPagerRow(int rowAddress, uint8_t row[kRowBytes], const uint8_t* expected = nullptr);
// Before a row write: for the first write of the command, every row not read
// yet is read (confirmed; one read for a row the pager holds as the image
// does in image, the row written as written) and the history told. 0, or the failure
// that stops the write.
int BeforeRowWrite(int rowAddress, const uint8_t row[kRowBytes], const uint8_t image[kEEPROMBytes]);
void NoteStatePromptRead(int busAddress, int address, const uint8_t* bytes, int count);
// Before a write of count bytes of the prompts EEPROM: read first (confirmed;
// one read when it holds the bytes already) when its earlier state is not
// known, in the commands that program prompt texts (the others keep the place
// as not known before), and the history told.
int BeforePromptWrite(int busAddress, int address, const uint8_t* bytes, int count);
