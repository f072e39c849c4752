// The pager worked on, as the commands and the image packing see it.
#pragma once

// Mask number of the pager worked on; used by packing, verification and the
// prompt texts. Command mode starts with 0.
extern int maskNum;
// Build id last read from a pager (a failed read's negative result included).
extern int buildId;

// The item's 16-bit value; 0 for an item the database does not hold.
int ItemWord(int item, int dataSet);
