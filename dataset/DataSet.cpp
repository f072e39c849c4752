#include "dataset/DataSet.h"

#include <cstring>
#include <initializer_list>

#include "core/MessageNumbers.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/bios/Console.h"
#include "platform/dos/DosMemory.h"

// Each pointer must refer to a buffer of at least TotalDataSet bytes before InitialiseDataSetInfo
// runs, since the item locations are computed from it.
uint8_t* DataSet[2];
DataSetInfoTag DataSetInfo;

namespace {

// Where the pseudo-enumerated items that no digit map names keep their value.
uint8_t PseudoEnumScratch;

// Binds the digits' pseudo-enumerated items to the characters of the code item
// at index codeIndex.
void BindCodeDigits(const SVCPOCMap* maps, int digits, int codeIndex)
{
    const DataItem& code = DataItemDatabase.Items[codeIndex];
    for (int i = 0; i < digits; ++i) {
        // Item number 0 means that the digit has no pseudo-enumerated item. The upper bound is
        // tested before the number is used as a table index.
        const unsigned pseudo = maps[i].AssociatedPseudoEnumItem;
        if (pseudo == 0 || pseudo >= kItemNumberCount || DataItemLookupTable[pseudo] < 0)
            continue;
        DataItem& item = DataItemDatabase.Items[DataItemLookupTable[pseudo]];
        // Only a one-character item may live inside the code.
        if (item.ItemType != PSEUDO_ENUMERATED)
            continue;
        // Index 0 is digit 1, so the item of digit 3 is bound to the third character, at offset 2
        // of the code, in both sets.
        for (int set = 0; set < 2; ++set)
            item.CurrentValue[set]->DataItemLocation = code.CurrentValue[set]->DataItemLocation + i;
    }
}

} // namespace

bool AllocateDataSets()
{
    size_t descriptors = static_cast<size_t>(DataItemDatabase.NoOfItems > 0 ? DataItemDatabase.NoOfItems : 0);
    DataSet[0] = static_cast<uint8_t*>(dos::farmalloc(TotalDataSet + 1u));
    DataSet[1] = DataSet[0] ? static_cast<uint8_t*>(dos::farmalloc(TotalDataSet + 1u)) : nullptr;
    DataSetInfo.Descriptors[1] = DataSet[1] ? static_cast<DataItemDescriptor*>(
                                                  dos::farmalloc((descriptors + 1) * sizeof(DataItemDescriptor)))
                                            : nullptr;
    DataSetInfo.Descriptors[0] = DataSetInfo.Descriptors[1] ? static_cast<DataItemDescriptor*>(dos::farmalloc(
                                                                  (descriptors + 1) * sizeof(DataItemDescriptor)))
                                                            : nullptr;
    return DataSetInfo.Descriptors[0] != nullptr;
}

void InitialiseDataSetInfo()
{
    DataSetInfo.NoOfItems = DataItemDatabase.NoOfItems;
    unsigned offset = 0;
    int svcIndex = -1;
    int pocIndex = -1;
    for (int i = 0; i < DataItemDatabase.NoOfItems; ++i) {
        DataItem& item = DataItemDatabase.Items[i];
        for (int set : {READ_WRITE_DATA_SET, READ_ONLY_DATA_SET}) {
            DataItemDescriptor& descriptor = DataSetInfo.Descriptors[set][i];
            descriptor.ItemNumber = static_cast<int16_t>(item.ItemNumber);
            descriptor.DataItemLocation = item.ItemType == PSEUDO_ENUMERATED ? &PseudoEnumScratch
                                                                             : DataSet[set] + offset;
            item.CurrentValue[set] = &descriptor;
        }
        offset += DataItemStorageSize(item.ItemType);
        if (item.ItemType == SVC)
            svcIndex = i;
        else if (item.ItemType == POC)
            pocIndex = i;
    }
    if (svcIndex >= 0)
        BindCodeDigits(SVCMapDatabase, kSVCDigitCount, svcIndex);
    if (pocIndex >= 0)
        BindCodeDigits(POCMapDatabase, kPOCDigitCount, pocIndex);
}

void InitialiseDataSet(int dataSet, int productType)
{
    // The order matters: each step overwrites part of what the one before it left.
    ResetItemValues(dataSet);
    DataItemDefaultValues(dataSet, productType);
    ProductSpecificDefaults(dataSet, productType);
}

void ResetItemValues(int dataSet) { std::memset(DataSet[dataSet], 0, TotalDataSet); }

void DataItemDefaultValues(int dataSet, int productType)
{
    for (int i = 0; i < DataItemDatabase.NoOfItems; ++i) {
        const DataItem& item = DataItemDatabase.Items[i];
        uint8_t* storage = DataItemStorage(item, dataSet);
        const uint16_t low16 = static_cast<uint16_t>(item.DefaultValue);
        const uint8_t low8 = static_cast<uint8_t>(item.DefaultValue);
        if (item.ItemNumber == kProductTypeItem) {
            const uint16_t type = static_cast<uint16_t>(productType);
            // A product type item of a one-character type keeps its low byte.
            std::memcpy(storage, &type, DataItemStorageSize(item.ItemType) >= 2 ? 2 : 1);
            continue;
        }
        switch (item.ItemType) {
        case UNSIGNED_INT:
        case SIGNED_INT:
        case HEXADECIMAL:
        case ENUMERATED: std::memcpy(storage, &low16, 2); break;
        case UNSIGNED_LONG: std::memcpy(storage, &item.DefaultValue, 4); break;
        case PSEUDO_ENUMERATED: break;
        case CHAR_STRING:
        case POC:
        case SVC: std::memset(storage, low8, DataItemStorageSize(item.ItemType)); break;
        default: {
            const char* text;
            GetTextString(MSG_ITEM_OF_UNKNOWN_TYPE, &text);
            bios::cputs(text);
        }
        }
    }
}

void ProductSpecificDefaults(int dataSet, int productType)
{
    if (productType < 0 || productType >= kProductTypeCount)
        return;
    const ProductDefaultValues* defaults = DefaultValueDatabase.ProductDefaults[productType];
    if (!defaults)
        return;
    // DefaultItems and DefaultValues run in parallel: entry i of the product's values belongs to
    // entry i of the item list.
    for (unsigned i = 0; i < DefaultValueDatabase.NoOfDefaults; ++i)
        SetDataItemWord(DefaultValueDatabase.DefaultItems[i], dataSet, defaults->DefaultValues[i], 1);
    // The codes follow the single defaults, so the items behind their digits end up matching the
    // codes. POC is handled after SVC and has the last word on an item both would set.
    SetDataItemValue(kSVCItem, dataSet, defaults->SVCDefault, 1);
    for (int digit = 1; digit <= kSVCDigitCount; ++digit)
        UpdateDataItemsFromSVC(dataSet, 1, digit);
    SetDataItemValue(kPOCItem, dataSet, defaults->POCDefault, 1);
    for (int digit = 1; digit <= kPOCDigitCount; ++digit)
        UpdateDataItemsFromPOC(dataSet, 1, digit);
}
