/*
 * Keeps the mask number and build id of the pager in use, and reads items as words.
 */
#include "comms/PagerMask.h"

#include <cstdint>

#include "database/Database.h"
#include "dataset/DataItemValues.h"

int maskNum = 0;
int buildId = 0;

int ItemWord(int item, int dataSet)
{
    uint32_t value = 0;
    if (ItemInDatabase(item))
        GetDataItemWord(item, dataSet, &value);
    // The mask keeps the low 16 bits: a stored 0x12345 comes back as 0x2345, and the result cannot
    // be negative.
    return int(value & 0xFFFF);
}
