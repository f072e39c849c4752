#include "dataset/BodgeTable.h"

#include <initializer_list>

#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"

namespace {

constexpr uint32_t Products(std::initializer_list<int> types)
{
    // Bit n stands for product type n: types 18 and 20 give 0x00140000, and the complement used in
    // the table is 0xFFEBFFFF.
    uint32_t bitmap = 0;
    for (int type : types)
        bitmap |= uint32_t{1} << type;
    return bitmap;
}

constexpr uint32_t kAllProducts = 0xFFFFFFFF;

} // namespace

const BodgeTableType BodgeTable[kBodgeTableRows] = {
    {0, 0, 0, 0, 0},
    {4, 48, 84, kAllProducts & ~Products({18, 20}), 28},
    {31, 48, 49, Products({8}), 2},
    {37, 48, 53, kAllProducts & ~Products({0, 1, 2, 16, 19}), 6},
    {37, 48, 52, Products({0, 1}), 5},
    {174, 0, 3, kAllProducts & ~Products({18, 20}), 3},
    {175, 0, 3, kAllProducts & ~Products({18, 20}), 3},
    {176, 0, 3, kAllProducts, 3},
    {177, 0, 3, kAllProducts, 3},
};

signed char DataItemBodged(int item, int dataSet)
{
    uint32_t productType = 0;
    if (GetDataItemWord(kProductTypeItem, dataSet, &productType) < 0)
        return 0;
    const unsigned p = productType & 0xFF;
    // The bitmap has 32 bits, and a shift by 32 or more is undefined.
    if (p >= 32)
        return 0;
    // The sorted rows let the search stop at the first higher item number. Item 37 with product
    // type 1 fails row 3 and matches row 4; with type 2 it matches neither and gives 0.
    for (int row = 1; row < kBodgeTableRows && BodgeTable[row].ItemNumber <= item; ++row) {
        if (BodgeTable[row].ItemNumber == item && (BodgeTable[row].ProductTypeBitmap >> p & 1))
            return static_cast<signed char>(row);
    }
    return 0;
}

int GetEnumValues(int dataItem, const EnumValueTable** vpEnumValues, int dataSet)
{
    const DataItem* record = CheckedDataItem(dataItem);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    if (record->ItemType != ENUMERATED && record->ItemType != PSEUDO_ENUMERATED) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return RESULT_ITEM_NOT_IN_DATABASE;
    }
    *vpEnumValues = record->EnumValues;
    const int own = static_cast<int>(record->NoOfEnums);
    const int row = DataItemBodged(dataItem, dataSet);
    if (row == 0)
        return own;
    // A row never reaches past the item's own table.
    const int bodged = static_cast<int>(BodgeTable[row].NoOfEnums);
    // For item 37 and product type 1 the row allows 5 entries: a table of 8 is cut to 5, while a
    // table of 4 stays at 4.
    return bodged < own ? bodged : own;
}

int GetDataItemLimits(int dataItem, int digit, uint32_t* vpMinValue, uint32_t* vpMaxValue, int dataSet)
{
    if (!CheckedDataItem(dataItem))
        return RESULT_ITEM_NOT_IN_DATABASE;
    int chosen = dataItem;
    // A whole code has no limits of its own, so the item behind the chosen digit supplies them.
    // The digit counts from 1 and is ignored for other items.
    if (dataItem == kSVCItem || dataItem == kPOCItem) {
        const bool svc = dataItem == kSVCItem;
        const int digits = svc ? kSVCDigitCount : kPOCDigitCount;
        if (digit < 1 || digit > digits) {
            RecordExitCode(ITEM_NOT_IN_DATABASE);
            return RESULT_ITEM_NOT_IN_DATABASE;
        }
        chosen = static_cast<int>((svc ? SVCMapDatabase : POCMapDatabase)[digit - 1].AssociatedPseudoEnumItem);
    }
    const DataItem* record = CheckedDataItem(chosen);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    // The override is looked up for the digit's item and not for the code item that was passed in.
    const int row = DataItemBodged(chosen, dataSet);
    *vpMinValue = row ? BodgeTable[row].Minimum : record->Minimum;
    *vpMaxValue = row ? BodgeTable[row].Maximum : record->Maximum;
    return RESULT_OK;
}
