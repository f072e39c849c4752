// Pager operations: read, program, verify, reset, prompts, port choice.
#pragma once

int PagerAccess(int command);

// The mask number of a pager from the program mask table: the first entry for
// the product type whose lowest build id is not above the build id, else 0.
int ConvertBuildidToMaskNum(int productType, int buildId);
