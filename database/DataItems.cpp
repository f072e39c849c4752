/*
 * Loads the item definitions of the database into memory and indexes them by item number.
 * DataItemData reads the fixed-size records first, adding up the storage each type needs into
 * TotalDataSet, then makes a second pass for the enumeration tables, which follow all the records
 * in the file. The lookup is rebuilt last, once every table has been read. A failure on the way
 * closes the file and leaves the lookup as it was.
 */
#include <cstring>

#include "core/ResultCodes.h"
#include "database/Database.h"
#include "database/DatabaseReading.h"

DataItemDatabaseTag DataItemDatabase;
int DataItemLookupTable[256];
uint16_t TotalDataSet;

namespace {

// Fills the fields at their byte offsets in the packed record; byte 25 is not read. The
// enumeration table is attached later by DataItemData.
void UnpackItem(const uint8_t* record, DataItem& item)
{
    item.ItemNumber = record[0];
    item.NameIndex = WordAt(record + 1);
    item.ItemType = record[3];
    item.Protections = ProtectionFromByte(record[4]);
    item.Minimum = LongAt(record + 5);
    item.Maximum = LongAt(record + 9);
    item.EEPROMByte = record[13];
    item.FirstBit = record[14];
    item.BitLength = record[15];
    item.DefaultValue = LongAt(record + 16);
    item.ProductTypeBitmap = LongAt(record + 20);
    item.NoOfEnums = record[24];
}

bool HasEnumTable(const DataItem& item) { return item.ItemType == ENUMERATED || item.ItemType == PSEUDO_ENUMERATED; }

int Failure(dos::FILE* file) { return SectionFailure(file, RESULT_DATABASE_NOT_READ, true); }

} // namespace

int DataItemStorageSize(int itemType)
{
    switch (itemType) {
    case UNSIGNED_INT:
    case SIGNED_INT:
    case HEXADECIMAL:
    case ENUMERATED: return 2;
    case UNSIGNED_LONG: return 4;
    case CHAR_STRING: return kCharStringStorage;
    case POC: return kPOCDigitCount;
    case SVC: return kSVCDigitCount;
    default: return 0;
    }
}

// More records than one block holds, or a data set larger than the 16-bit
// TotalDataSet can describe, is refused like a short read.
int DataItemData(dos::FILE* file)
{
    TotalDataSet = 0;
    unsigned count;
    if (!ReadWord(file, &count) || count > kMaxItemRecords)
        return Failure(file);
    DataItemDatabase.Items = AllocateRecords<DataItem>(file, count);
    // Set before the records are read, so ReleaseDatabaseTables covers the array even when loading
    // stops part-way.
    DataItemDatabase.NoOfItems = static_cast<int>(count);

    unsigned long total = 0;
    for (unsigned i = 0; i < count; ++i) {
        uint8_t record[kItemRecordSize];
        if (!ReadBlock(file, record, sizeof record))
            return Failure(file);
        UnpackItem(record, DataItemDatabase.Items[i]);
        total += DataItemStorageSize(DataItemDatabase.Items[i].ItemType);
        if (total > 0xFFFF)
            return Failure(file);
    }
    TotalDataSet = static_cast<uint16_t>(total);

    unsigned unused;
    // The value is not used, but the word has to be consumed to reach the enumeration tables.
    if (!ReadWord(file, &unused))
        return Failure(file);

    for (unsigned i = 0; i < count; ++i) {
        DataItem& item = DataItemDatabase.Items[i];
        // Such items have no entries in the file, so reading any for them would shift all later
        // tables.
        if (!HasEnumTable(item))
            continue;
        item.EnumValues = AllocateRecords<EnumValueTable>(file, item.NoOfEnums);
        for (unsigned e = 0; e < item.NoOfEnums; ++e) {
            uint8_t entry[kEnumEntrySize];
            if (!ReadBlock(file, entry, sizeof entry))
                return Failure(file);
            item.EnumValues[e] = {entry[0], WordAt(entry + 1)};
        }
    }
    GenerateLookup();
    return RESULT_OK;
}

void GenerateLookup()
{
    // 0 is a valid index, so -1 marks the numbers without an item.
    for (int& entry : DataItemLookupTable)
        entry = -1;
    for (int i = 0; i < DataItemDatabase.NoOfItems; ++i)
        DataItemLookupTable[DataItemDatabase.Items[i].ItemNumber & 0xFF] = i;
}
