// Pager operations: read, program, verify, reset, prompts, port choice, and
// the steps they share. Every pager command is carried out through
// PagerAccess (PagerAccess.h), never by calling an operation directly.
#pragma once

#include <cstdint>

#include "comms/PagerMask.h"
#include "comms/PagerReads.h"
#include "comms/StatusReports.h"

int ReadPagerInteractive();
int ReadPagerCommandMode();
int ProgramPagerInteractive();
int ProgramPagerCommandMode(int withPrompts);
int VerifyPagerCommandMode();
int ResetPagerInteractive();
int ResetPagerCommandMode();
// Command 11 in interactive mode.
int ProgramPromptsInteractive();
int ChangeCOMPort();

// The pager into the read-only data set; sends no release request.
int ReadPagerData(int showStatus);
// What a read sets after unpacking the image into the read-only set: the
// prompt details read (when not null), the prompts variant of early masks,
// and level 4 for the kinds of RIC 1 to 4 read as 0.
int CompleteReadDataSet(int productType, int mask, const uint8_t* details);
// The read-write data set into the pager.
int WritePagerData(int showStatus, int writeAll);
// Reads the pager back and compares it with the read-write data set; the first
// differing item number goes to *mismatchItem (-1 when there is none).
int VerifyPagerData(int showStatus, int allRows, int* mismatchItem);
// VerifyPagerData right after WritePagerData: the items compared, and every
// row written read back byte for byte (a difference outside the items has
// no mismatch item). A difference puts the pager in doubt (LineFault.h).
int VerifyWrittenPagerData(int showStatus, int allRows, int* mismatchItem);
// The reset sequence: flag bits of items 105 and 166 set, release, the pager
// restarts, the two bytes put back; then the rows written are read back
// (-1026 with exit code 70 when one is not as written). EEPROMMap holds the
// pager's rows (as just read or verified), and the pager must end as it
// holds them; a sequence cut off after a flag bit was set leaves the pager
// in doubt, so that the check at the end of the command puts it back.
int RestartPager();
