#include "dataset/CodeDigits.h"

#include <cstring>
#include <initializer_list>

#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"

namespace {

// What differs between the two codes, so that one set of functions serves both. The maps pointer
// refers to the global tables, so a reload of the database is seen here without any update.
struct CodeKind {
    int item;
    int type;
    SVCPOCMap* maps;
    int digits;
    int unchangedResult; // what forcing answers for a digit left as it is
};

const CodeKind kSVCCode{kSVCItem, SVC, SVCMapDatabase, kSVCDigitCount, 2};
const CodeKind kPOCCode{kPOCItem, POC, POCMapDatabase, kPOCDigitCount, 1};

bool ValidDigit(const CodeKind& code, int digit) { return digit >= 1 && digit <= code.digits; }

// Digits count from 1 and the maps from 0. The digit is not checked here, so callers test it with
// ValidDigit or take it from a search.
const SVCPOCMap& MapOf(const CodeKind& code, int digit) { return code.maps[digit - 1]; }

// Returns 0 when the digit was overwritten, the code's positive unchangedResult when it was left
// alone, and a negative result on failure.
int ForceDigitToZ(const CodeKind& code, int dataSet, int digit)
{
    if (!ValidDigit(code, digit))
        return RESULT_ITEM_NOT_IN_DATABASE;
    const SVCPOCMap& map = MapOf(code, digit);
    // Only an SVC digit without related items is left alone. A POC digit without any passes
    // through the loop below with nothing found and is forced.
    if (code.type == SVC && RelatedItemCount(map) == 0)
        return code.unchangedResult;
    for (int j = 0; j < RelatedItemCount(map); ++j) {
        if (SupportedProduct(static_cast<int>(map.AssociatedDataItems[j]), dataSet))
            return code.unchangedResult;
    }
    // The buffer has the POC length but serves both codes, so the SVC code must not be the longer
    // one.
    char text[kPOCDigitCount + 1];
    int result = ReadCodeString(code.item, dataSet, text);
    if (result < 0)
        return result;
    text[digit - 1] = kForcedDigit;
    // Written with force, so the protection of the code item does not stop it.
    result = WriteCodeString(code.item, dataSet, text, 1);
    return result < 0 ? result : RESULT_OK;
}

int UpdateDataItemsFromCode(const CodeKind& code, int dataSet, int forceWrite, int digit)
{
    if (!ValidDigit(code, digit))
        return RESULT_ITEM_NOT_IN_DATABASE;
    if (ForceDigitToZ(code, dataSet, digit) == 0)
        return RESULT_OK;
    char text[kPOCDigitCount + 1];
    if (ReadCodeString(code.item, dataSet, text) < 0) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return RESULT_ITEM_NOT_IN_DATABASE;
    }
    const SVCPOCMap& map = MapOf(code, digit);
    if (RelatedItemCount(map) == 0)
        return RESULT_OK;
    const ValueMap* row = DigitValueRow(map, text[digit - 1]);
    if (!row) {
        RecordExitCode(RANGE_CHECK_FAILURE);
        return RESULT_OUT_OF_RANGE;
    }
    // All items must take their values before any of them changes.
    for (int j = 0; j < RelatedItemCount(map); ++j) {
        if (WritableItem(static_cast<int>(map.AssociatedDataItems[j]), dataSet, &row->DataItemValue[j], forceWrite) <
            0) {
            RecordExitCode(RANGE_CHECK_FAILURE);
            return RESULT_OUT_OF_RANGE;
        }
    }
    for (int j = 0; j < RelatedItemCount(map); ++j) {
        const int result = SetDataItemValue(static_cast<int>(map.AssociatedDataItems[j]), dataSet,
                                            &row->DataItemValue[j], forceWrite);
        if (result < 0)
            return result;
    }
    return RESULT_OK;
}

// Returns the digit from 1, 0 when the item belongs to no digit of this code, or a negative result
// for an unknown item. The position is the item's index among the related items and is stored only
// when a digit is found or the item is pseudo-enumerated.
int MapDataItemToDigit(const CodeKind& code, int item, int* vpItemPosition)
{
    const DataItem* record = CheckedDataItem(item);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    if (record->ItemType == PSEUDO_ENUMERATED) {
        *vpItemPosition = 0;
        // Item 0 is kept out because a cleared map holds 0 as its pseudo-enumerated item and would
        // match.
        for (int digit = 1; item != 0 && digit <= code.digits; ++digit) {
            if (static_cast<int>(MapOf(code, digit).AssociatedPseudoEnumItem) == item)
                return digit;
        }
        return 0;
    }
    for (int digit = 1; digit <= code.digits; ++digit) {
        const SVCPOCMap& map = MapOf(code, digit);
        for (int j = 0; j < RelatedItemCount(map); ++j) {
            if (static_cast<int>(map.AssociatedDataItems[j]) == item) {
                *vpItemPosition = j;
                return digit;
            }
        }
    }
    return 0;
}

int MapDigitToDataItem(const CodeKind& code, int digit, int* pItem)
{
    if (!ValidDigit(code, digit)) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return RESULT_ITEM_NOT_IN_DATABASE;
    }
    const SVCPOCMap& map = MapOf(code, digit);
    int j = 0;
    // The list ends with a 0, so pItem needs room for kMaxRelatedDataItems + 1 numbers. Related
    // items 12 and 40 are stored as 12, 40, 0.
    for (; j < RelatedItemCount(map); ++j)
        pItem[j] = static_cast<int>(map.AssociatedDataItems[j]);
    pItem[j] = 0;
    return RESULT_OK;
}

int ItemType(int item)
{
    const DataItem* record = CheckedDataItem(item);
    return record ? record->ItemType : -1;
}

// The first row that the item's value and the current values of all related
// items match, or null; -1016 through result when a value cannot be read.
const ValueMap* MatchingRow(const SVCPOCMap& map, int item, int position, uint32_t value, int dataSet, int* result)
{
    for (unsigned r = 0; r < map.NoOfDigitValues; ++r) {
        const ValueMap& row = map.DataItemValues[r];
        // The changed item's own value rules out most rows before the other items have to be read.
        if (!MatchedValues(value, ItemType(item), row.DataItemValue[position]))
            continue;
        bool matched = true;
        for (int j = 0; matched && j < RelatedItemCount(map); ++j) {
            const int related = static_cast<int>(map.AssociatedDataItems[j]);
            uint32_t current = 0;
            // A failed read is reported through result, because null alone means that no row
            // matches and would make the caller write the unknown digit.
            if (GetDataItemWord(related, dataSet, &current) < 0) {
                *result = RESULT_ITEM_NOT_IN_DATABASE;
                return nullptr;
            }
            matched = MatchedValues(current, ItemType(related), row.DataItemValue[j]);
        }
        if (matched)
            return &row;
    }
    return nullptr;
}

} // namespace

int RelatedItemCount(const SVCPOCMap& map)
{
    return map.NoOfRelatedDataItems < kMaxRelatedDataItems ? static_cast<int>(map.NoOfRelatedDataItems)
                                                           : kMaxRelatedDataItems;
}

const SVCPOCMap& CodeDigitMap(int codeItem, int digit)
{
    // Any item other than kSVCItem selects the POC maps, and the caller must pass a valid digit.
    return MapOf(codeItem == kSVCItem ? kSVCCode : kPOCCode, digit);
}

const ValueMap* DigitValueRow(const SVCPOCMap& map, char character)
{
    for (unsigned row = 0; row < map.NoOfDigitValues; ++row) {
        // Without the cast, a character of 0x80 or more could be negative where char is signed and
        // would not equal its stored value.
        if (map.DataItemValues[row].DigitValue == static_cast<unsigned char>(character))
            return &map.DataItemValues[row];
    }
    return nullptr;
}

int ReadCodeString(int codeItem, int dataSet, char* code)
{
    const DataItem* record = CheckedDataItem(codeItem);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    const int length = record->ItemType == SVC ? kSVCDigitCount : kPOCDigitCount;
    if (record->ItemType != SVC && record->ItemType != POC) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return RESULT_ITEM_NOT_IN_DATABASE;
    }
    std::memcpy(code, DataItemStorage(*record, dataSet), length);
    // The stored code is copied by its fixed length and gets a terminator only here, so the
    // caller's buffer needs one character more than the code.
    code[length] = '\0';
    return RESULT_OK;
}

int WriteCodeString(int codeItem, int dataSet, const char* code, int forceWrite)
{
    const DataItem* record = CheckedDataItem(codeItem);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    if (record->ItemType != SVC && record->ItemType != POC) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return RESULT_ITEM_NOT_IN_DATABASE;
    }
    const int length = record->ItemType == SVC ? kSVCDigitCount : kPOCDigitCount;
    uint8_t* slot = DataItemStorage(*record, dataSet);
    // Without force, only protection 3 allows a write. Writing the code that is already stored
    // still counts as success, since nothing would change.
    if (!forceWrite && GetDataItemProtection(dataSet, codeItem) != 3)
        return std::memcmp(slot, code, length) == 0 ? RESULT_OK : RESULT_ITEM_NOT_WRITABLE;
    std::memcpy(slot, code, length);
    return RESULT_OK;
}

// Works out the digit that matches the item's present value and writes it into the code. The item
// must therefore hold its new value before the call.
int UpdateSVCorPOCfromDataItem(int item, int dataSet, int forceWrite)
{
    int position = 0;
    const CodeKind* code = &kPOCCode;
    // The POC maps are searched first, so an item found in both codes updates only the POC code.
    // An item in neither has no digit to update, which is not an error.
    int digit = MapDataItemToPOCDigit(item, &position);
    if (digit < 1) {
        code = &kSVCCode;
        digit = MapDataItemToSVCDigit(item, &position);
        if (digit < 1)
            return RESULT_OK;
    }
    const SVCPOCMap& map = MapOf(*code, digit);
    // The protection tested is that of the digit's pseudo-enumerated item; WriteCodeString then
    // tests the code item itself.
    if (!forceWrite && GetDataItemProtection(dataSet, static_cast<int>(map.AssociatedPseudoEnumItem)) != 3)
        return RESULT_ITEM_NOT_WRITABLE;
    // A pseudo-enumerated item stands for the digit and has no column in the value rows, so there
    // is nothing to match.
    if (ItemType(item) == PSEUDO_ENUMERATED)
        return RESULT_OK;
    uint32_t value = 0;
    if (GetDataItemWord(item, dataSet, &value) < 0) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return RESULT_ITEM_NOT_IN_DATABASE;
    }
    int result = RESULT_OK;
    const ValueMap* row = MatchingRow(map, item, position, value, dataSet, &result);
    if (result < 0) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return result;
    }
    char text[kPOCDigitCount + 1];
    if (ReadCodeString(code->item, dataSet, text) < 0) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return RESULT_ITEM_NOT_IN_DATABASE;
    }
    // Values that fit no row are shown by the unknown digit instead of leaving the old character,
    // which would no longer agree with the items.
    text[digit - 1] = row ? static_cast<char>(row->DigitValue) : UNKNOWN_DIGIT_VALUE;
    if (WriteCodeString(code->item, dataSet, text, forceWrite) < 0)
        return RESULT_ITEM_NOT_WRITABLE;
    result = ForceDigitToZ(*code, dataSet, digit);
    // The positive results for an unchanged digit, 2 for SVC and 1 for POC, become plain success
    // here.
    return result < 0 ? result : RESULT_OK;
}

int UpdateDataItemsFromSVC(int dataSet, int forceWrite, int digit)
{
    return UpdateDataItemsFromCode(kSVCCode, dataSet, forceWrite, digit);
}
int UpdateDataItemsFromPOC(int dataSet, int forceWrite, int digit)
{
    return UpdateDataItemsFromCode(kPOCCode, dataSet, forceWrite, digit);
}
int ForceSVCDigitToZ(int dataSet, int digit) { return ForceDigitToZ(kSVCCode, dataSet, digit); }
int ForcePOCDigitToZ(int dataSet, int digit) { return ForceDigitToZ(kPOCCode, dataSet, digit); }
int MapDataItemToSVCDigit(int item, int* vpItemPosition) { return MapDataItemToDigit(kSVCCode, item, vpItemPosition); }
int MapDataItemToPOCDigit(int item, int* vpItemPosition) { return MapDataItemToDigit(kPOCCode, item, vpItemPosition); }
int MapSVCDigitToDataItem(int svcDigit, int* pItem) { return MapDigitToDataItem(kSVCCode, svcDigit, pItem); }
int MapPOCDigitToDataItem(int pocDigit, int* pItem) { return MapDigitToDataItem(kPOCCode, pocDigit, pItem); }

// Searches only the pseudo-enumerated items, POC before SVC, and reports through type which code
// the digit belongs to. Unlike MapDataItemToDigit, it does not look at the item's record.
int FindPOCorSVCDigit(int item, int* type)
{
    for (const CodeKind* code : {&kPOCCode, &kSVCCode}) {
        for (int digit = 1; item != 0 && digit <= code->digits; ++digit) {
            if (static_cast<int>(MapOf(*code, digit).AssociatedPseudoEnumItem) == item) {
                *type = code->type;
                return digit;
            }
        }
    }
    *type = 0;
    return 0;
}

int MatchedValues(uint32_t itemValue1, int itemType, uint32_t itemValue2)
{
    switch (itemType) {
    case UNSIGNED_INT:
    case SIGNED_INT:
    case HEXADECIMAL:
    case ENUMERATED: return (itemValue1 & 0xFFFF) == (itemValue2 & 0xFFFF);
    case UNSIGNED_LONG: return itemValue1 == itemValue2;
    case PSEUDO_ENUMERATED:
    case CHAR_STRING: return (itemValue1 & 0xFF) == (itemValue2 & 0xFF);
    default: return 0;
    }
}
