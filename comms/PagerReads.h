// Single fields read straight from the pager, and its mask number.
#pragma once

// 0 to 255 or negative.
int ReadPagerProductType();
int ReadPagerBuildId();
int ReadPagerClockCorrection(int* value);
// The pager's mask number (0 or more) or negative; sets buildId (PagerMask.h).
int GetPagerMaskNumber();
