#include "dataset/DataItemValues.h"

#include <cstring>

#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataSet.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"

int CCFDataCloned;

// The bounds test has to stay in front of the table lookup, because the number is used as an
// index. A negative table entry marks a number that has no record. Nothing is recorded on failure,
// which lets a caller probe for an item quietly.
bool ItemInDatabase(int item)
{
    return item >= 0 && item < kItemNumberCount && DataItemLookupTable[item] >= 0 &&
           DataItemLookupTable[item] < DataItemDatabase.NoOfItems;
}

DataItem* CheckedDataItem(int item)
{
    if (ItemInDatabase(item))
        return &DataItemDatabase.Items[DataItemLookupTable[item]];
    RecordExitCode(ITEM_NOT_IN_DATABASE);
    return nullptr;
}

namespace {

// Characters of a string item as the operations see it.
int StringLength(const DataItem& item)
{
    switch (item.ItemType) {
    case CHAR_STRING: {
        const int length = static_cast<int>(item.BitLength / 8);
        return length < kCharStringStorage ? length : kCharStringStorage;
    }
    case POC: return kPOCDigitCount;
    case SVC: return kSVCDigitCount;
    default: return 0;
    }
}

bool IsWordType(int itemType)
{
    return itemType == UNSIGNED_INT || itemType == SIGNED_INT || itemType == HEXADECIMAL || itemType == ENUMERATED;
}

bool IsStringType(int itemType) { return itemType == CHAR_STRING || itemType == POC || itemType == SVC; }

} // namespace

uint8_t* DataItemStorage(const DataItem& item, int dataSet) { return item.CurrentValue[dataSet]->DataItemLocation; }

// The caller's buffer must suit the type: two bytes for word and pseudo-enumerated items, four for
// UNSIGNED_LONG, the string length plus one for strings. An item of another type leaves the buffer
// untouched and still gives RESULT_OK.
int GetDataItemValue(int item, int dataSet, void* vpResult)
{
    const DataItem* record = CheckedDataItem(item);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    const uint8_t* storage = DataItemStorage(*record, dataSet);
    if (IsWordType(record->ItemType)) {
        std::memcpy(vpResult, storage, 2);
    } else if (record->ItemType == UNSIGNED_LONG) {
        std::memcpy(vpResult, storage, 4);
    } else if (record->ItemType == PSEUDO_ENUMERATED) {
        // Storage holds a single character, which is widened to 16 bits so that the upper byte is
        // zero: '3' is delivered as 0x0033.
        const uint16_t character = storage[0];
        std::memcpy(vpResult, &character, 2);
    } else if (IsStringType(record->ItemType)) {
        const int length = StringLength(*record);
        char* out = static_cast<char*>(vpResult);
        int i = 0;
        // A string that fills its storage has no zero byte there, so the length ends the loop and
        // the terminator is added in the output.
        for (; i < length && storage[i] != 0; ++i)
            out[i] = static_cast<char>(storage[i]);
        out[i] = '\0';
    }
    return RESULT_OK;
}

// The zeroed buffer makes shorter values well defined. On a little-endian machine a 16-bit item
// fills the low half and the rest is zero, so a signed -1 arrives as 65535. When the read fails,
// the value is set to 0.
int GetDataItemWord(int item, int dataSet, uint32_t* value)
{
    char buffer[kCharStringStorage + 1] = {};
    const int result = GetDataItemValue(item, dataSet, buffer);
    std::memcpy(value, buffer, sizeof *value);
    return result;
}

int WritableItem(int item, int dataSet, const void* pNewValue, int forceWrite)
{
    const DataItem* record = CheckedDataItem(item);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    // An unforced write needs level 3. The read-only set is capped at level 2, so a changed value
    // gets into it by force alone.
    if (forceWrite || GetDataItemProtection(dataSet, item) == 3)
        return 1;
    bool equal;
    if (IsWordType(record->ItemType) || record->ItemType == UNSIGNED_LONG || record->ItemType == PSEUDO_ENUMERATED) {
        // Compares as many bytes as SetDataItemValue would store, so "unchanged" means that the
        // write would leave the value as it is.
        const int width = record->ItemType == UNSIGNED_LONG ? 4 : record->ItemType == PSEUDO_ENUMERATED ? 1 : 2;
        uint32_t stored = 0;
        GetDataItemValue(item, dataSet, &stored);
        equal = std::memcmp(&stored, pNewValue, width) == 0;
    } else if (IsStringType(record->ItemType)) {
        char stored[kCharStringStorage + 1];
        GetDataItemValue(item, dataSet, stored);
        equal = std::strcmp(stored, static_cast<const char*>(pNewValue)) == 0;
    } else {
        return 1;
    }
    return equal ? 2 : RESULT_ITEM_NOT_WRITABLE;
}

int SetDataItemValue(int item, int dataSet, const void* pNewValue, int forceWrite)
{
    const DataItem* record = CheckedDataItem(item);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    const int writable = WritableItem(item, dataSet, pNewValue, forceWrite);
    if (writable == RESULT_ITEM_NOT_WRITABLE)
        return RESULT_ITEM_NOT_WRITABLE;
    // An unchanged value counts as success but skips the write, and with it the digit handling for
    // pseudo-enumerated items.
    if (writable == 2)
        return RESULT_OK;
    uint8_t* storage = DataItemStorage(*record, dataSet);
    if (IsWordType(record->ItemType)) {
        std::memcpy(storage, pNewValue, 2);
    } else if (record->ItemType == UNSIGNED_LONG) {
        std::memcpy(storage, pNewValue, 4);
    } else if (IsStringType(record->ItemType)) {
        // strncpy fills the bytes after a shorter text with zeros, so no remains of the old value
        // stay behind. A text of full length is stored without a terminator, which the read above
        // allows for.
        std::strncpy(reinterpret_cast<char*>(storage), static_cast<const char*>(pNewValue), StringLength(*record));
    } else if (record->ItemType == PSEUDO_ENUMERATED) {
        // For an item bound to a code digit this byte is the character inside the SVC or POC
        // string, so the code changes with it. The digit may then have to be forced to "0" for
        // this product, and a failure there becomes the result although the byte is already
        // stored.
        std::memcpy(storage, pNewValue, 1);
        int type = 0;
        const int digit = FindPOCorSVCDigit(item, &type);
        if (digit > 0) {
            const int forced = type == POC ? ForcePOCDigitToZ(dataSet, digit) : ForceSVCDigitToZ(dataSet, digit);
            if (forced < 0)
                return forced;
        }
    }
    return RESULT_OK;
}

int SetDataItemWord(int item, int dataSet, uint32_t value, int forceWrite)
{
    // The zeros after the four value bytes end the text when the item is a string.
    char buffer[kCharStringStorage + 1] = {};
    std::memcpy(buffer, &value, sizeof value);
    return SetDataItemValue(item, dataSet, buffer, forceWrite);
}

int GetDataItemProtection(int dataSet, int item)
{
    const DataItem* record = CheckedDataItem(item);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    // An item the product does not have gets level 0, whatever the user group may do.
    if (!SupportedProduct(item, dataSet))
        return 0;
    const int level = AccessLevel(record->Protections, UserGroup);
    if (dataSet == READ_ONLY_DATA_SET)
        return level ? 2 : 0;
    return level;
}

int SupportedProduct(int item, int dataSet)
{
    const DataItem* record = CheckedDataItem(item);
    if (!record)
        return 0;
    uint32_t productType = 0;
    if (GetDataItemWord(kProductTypeItem, dataSet, &productType) < 0)
        return 0;
    // The low byte of the product type selects a bit of the item's bitmap: type 9 tests bit 9.
    // Types from 32 up have no bit and must be kept from the shift, so they count as not
    // supported.
    const unsigned p = productType & 0xFF;
    return p < 32 && (record->ProductTypeBitmap >> p & 1) ? 1 : 0;
}

int GetDataItemName(int dataItemNumber, const char** vpDataItemName)
{
    const DataItem* record = CheckedDataItem(dataItemNumber);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    const int result = GetTextString(record->NameIndex, vpDataItemName);
    return result < 0 ? result : RESULT_OK;
}

int GetDataItemEEPROMInfo(int dataItemNumber, int* vpByte, int* vpBit, int* vpBitLength)
{
    const DataItem* record = CheckedDataItem(dataItemNumber);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    *vpByte = record->EEPROMByte;
    *vpBit = record->FirstBit;
    *vpBitLength = record->BitLength;
    return RESULT_OK;
}

namespace {

// Brings the items behind every digit of a just copied code in step; a digit
// character without a value row is passed over.
int UpdateItemsFromCode(int (*update)(int, int, int), int digits)
{
    for (int digit = 1; digit <= digits; ++digit) {
        const int result = update(READ_WRITE_DATA_SET, 1, digit);
        // RESULT_OUT_OF_RANGE is the one error that does not end the loop, so the digits after it
        // are still handled.
        if (result < 0 && result != RESULT_OUT_OF_RANGE)
            return result;
    }
    return RESULT_OK;
}

} // namespace

// Items are copied in database order with forced writes, so protection does not hold the copy
// back. After a code item, the items behind its digits are set at once; those that come later in
// the database are then overwritten with their own read-only values. A failed digit update ends
// the copy part way, with CCFDataCloned unchanged.
int CloneDataSet()
{
    for (int i = 0; i < DataItemDatabase.NoOfItems; ++i) {
        const DataItem& record = DataItemDatabase.Items[i];
        const int item = record.ItemNumber;
        char value[kCharStringStorage + 1] = {};
        GetDataItemValue(item, READ_ONLY_DATA_SET, value);
        SetDataItemValue(item, READ_WRITE_DATA_SET, value, 1);
        // The program-wide product type follows the copied data as soon as its item is reached.
        if (item == kProductTypeItem) {
            uint16_t productType;
            std::memcpy(&productType, value, 2);
            CurrentProductType = productType;
        }
        int result = RESULT_OK;
        if (record.ItemType == POC)
            result = UpdateItemsFromCode(UpdateDataItemsFromPOC, kPOCDigitCount);
        else if (record.ItemType == SVC)
            result = UpdateItemsFromCode(UpdateDataItemsFromSVC, kSVCDigitCount);
        if (result < 0)
            return result;
    }
    CCFDataCloned = 1;
    // The flag is already set when the check runs, so it stays 1 even if the check reports a
    // failure.
    return RangeCheckAll(READ_WRITE_DATA_SET, 1);
}
