// Single fields read straight from the pager, and the mask number.
#include "comms/PagerReads.h"

#include <cstdint>

#include "comms/EEPROMImage.h"
#include "comms/PagerMask.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"

namespace {

// The pager's byte holding the item's first bit, with the item's place.
int ReadItemByte(int item, int* bit, int* length)
{
    int byte = 0;
    int result = GetDataItemEEPROMInfo(item, &byte, bit, length);
    // The range check runs before anything is sent, so an item without a usable place costs no
    // traffic and its negative code goes straight back.
    if (result < 0 || (result = CheckEEPROMRange(byte, 0, 1)) < 0)
        return result;
    uint8_t row[kRowBytes];
    // Rows are read whole: byte 19 is fetched from the row at 16 and picked out at index 3.
    result = ReadPagerRow(byte / kEEPROMRowSize * kEEPROMRowSize, row);
    return result < 0 ? result : row[byte % kEEPROMRowSize];
}

} // namespace

int ReadPagerProductType()
{
    int bit = 0, length = 0;
    const int byte = ReadItemByte(kProductTypeItem, &bit, &length);
    if (byte < 0)
        return byte;
    // Only the part of the item inside its first byte is returned, so the mask never covers more
    // than 8 bits.
    return (bit < 8 ? byte >> bit : 0) & int(FieldMask(length < 8 ? length : 8));
}

int ReadPagerBuildId()
{
    int bit = 0, length = 0;
    return ReadItemByte(kBuildIdItem, &bit, &length);
}

int ReadPagerClockCorrection(int* value)
{
    int bit = 0, length = 0;
    const int byte = ReadItemByte(kClockCorrectionItem, &bit, &length);
    if (byte < 0)
        return byte;
    // Sign and magnitude, not two's complement: in an 8-bit field 85h gives -5, and 80h gives 0.
    const int sign = int(FieldTopBit(length < 8 ? length : 8));
    *value = (byte & sign) ? -(byte & ~sign) : byte;
    return 0;
}

int GetPagerMaskNumber()
{
    const int productType = ItemWord(kProductTypeItem, READ_WRITE_DATA_SET);
    // The global takes the result even when the read fails, so it then holds the negative code.
    buildId = ReadPagerBuildId();
    if (buildId < 0)
        return buildId;
    return ConvertBuildidToMaskNum(productType, buildId);
}
