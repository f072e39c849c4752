// The pager history of the station: before a command first changes a pager,
// what the pager held is written to a record of its own (nnnnnnnn.HIS, in
// the order of the commands) in the history directory, and the record is
// completed with what the pager holds after the command and its outcome.
// The directory is HISTORY beside the station's configuration file, or the
// DOS directory of VXN_HISTORY (VXN_HISTORY=off: no history); at most
// VXN_HISTORY_LIMIT records are kept (1000 by default), the oldest first
// out, but never the last record of a pager.
#pragma once

#include <cstdint>
#include <string>

#include "files/HistoryRecord.h"

constexpr int kDefaultHistoryLimit = 1000;

// The directory, ending in a backslash; "" when the history is off or the
// station has no directory of its own.
std::string HistoryDirectory();

// Whether the station keeps a history.
bool PagerHistoryKept();
// Writes the command's record as it stands: before the first write of the
// command, and again before a write of a place whose earlier state was read
// since. 0, or (the history cannot be written) -1020 with exit code 26 and
// the operator told: the write must not happen.
int KeepPagerHistory();
// Completes the record with what the pager holds now and the result, then
// lets the oldest records go beyond the limit.
void ClosePagerHistory(int result);
// After a READ: tells (diagnostics, and interactively the status line) which
// rows of the pager differ from what the last record of the same pager left
// in it.
void ComparePagerHistory();

// The value of an item in an image whose rows known are bit r for row r;
// `unknown` when the item's row is not known or the database does not place
// the item in the image.
uint32_t HistoryItemValue(const uint8_t* image, uint8_t rows, int item, uint32_t unknown);
