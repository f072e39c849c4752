// Pager operations: read, program, verify, reset, prompts, port choice, and
// the building blocks they share.
#pragma once

#include <cstdint>

// Mask number of the pager worked on; used by packing, verification and the
// prompt texts. Command mode starts with 0.
extern int maskNum;
// Build id last read from a pager (a failed read's negative result included).
extern int buildId;

// Carries out a pager command of the command table in the operating mode.
int PagerAccess(int command);

int ReadPagerInteractive();
int ReadPagerCommandMode();
int ProgramPagerInteractive();
int ProgramPagerCommandMode(int withPrompts);
int VerifyPagerCommandMode();
int ResetPagerInteractive();
int ResetPagerCommandMode();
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
// no mismatch item). A difference puts the pager in doubt (Link.h).
int VerifyWrittenPagerData(int showStatus, int allRows, int* mismatchItem);
// The reset sequence: flag bits of items 105 and 166 set, release, the pager
// restarts, the two bytes put back; then the rows written are read back
// (-1026 with exit code 70 when one is not as written). EEPROMMap holds the
// pager's rows (as just read or verified), and the pager must end as it
// holds them; a sequence cut off after a flag bit was set leaves the pager
// in doubt, so that the check at the end of the command puts it back.
int RestartPager();

// Single fields read straight from the pager: 0 to 255 or negative.
int ReadPagerProductType();
int ReadPagerBuildId();
int ReadPagerClockCorrection(int* value);
// The pager's mask number (0 or more) or negative; sets buildId.
int GetPagerMaskNumber();
// The item's 16-bit value; 0 for an item the database does not hold.
int ItemWord(int item, int dataSet);
// Product type 2 below mask 6, 8 below 5, 9 below 6.
bool IsEarlyMask(int productType, int mask);

// A failed operation reported as an error, the keepalive switched on first,
// with why the line failed when it has (AddLineFailure); -1.
int ReportPagerFailure(int message);
int ReportPagerFailureText(const char* text);

// The release request: the pager leaves programming mode.
int SendReleaseRequest();
// Interactively: the check after a command could not put the pager back as
// it must be; reported as a failed write. -1.
int ReportPagerNotPutBack();
// The message formatted with the product name of the type ("???????" for a
// type not in the product table) as a warning; the warning's answer.
int WarnAboutProductType(int message, int productType, int confirm);

// Progress on the status line: the text formatted with the percentage.
int ShowStatusText(const char* text, int percent);
// A message with a percentage, or (percent < 0) as it stands.
int ShowStatusMessage(int message, int percent = -1);
