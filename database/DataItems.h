// The data item section of DATA.DB: item definitions with their enumeration
// tables, and the lookup from item number to definition.
#pragma once

#include <cstdint>

#include "platform/dos/DosFile.h"

enum DataItemType : int {
    UNSIGNED_INT = 0,
    SIGNED_INT = 1,
    UNSIGNED_LONG = 2,
    HEXADECIMAL = 3,
    ENUMERATED = 4,
    PSEUDO_ENUMERATED = 5,
    CHAR_STRING = 6,
    POC = 7,
    SVC = 8,
};

// Access level per user group, 2 bits each: 0 hidden, 1 or 2 shown read-only,
// 3 editable.
struct tProtectionInfo {
    uint8_t POSProt : 2;
    uint8_t ServiceProt : 2;
    uint8_t ManufacturingProt : 2;
    uint8_t DevelopmentProt : 2;
};
static_assert(sizeof(tProtectionInfo) == 1);

inline tProtectionInfo ProtectionFromByte(uint8_t value)
{
    return tProtectionInfo{static_cast<uint8_t>(value & 3), static_cast<uint8_t>((value >> 2) & 3),
                           static_cast<uint8_t>((value >> 4) & 3), static_cast<uint8_t>((value >> 6) & 3)};
}
// The access level of a user group (POS 0 ... DEVELOPMENT 3); 0 for other values.
inline int AccessLevel(tProtectionInfo protection, int userGroup)
{
    switch (userGroup) {
    case 0: return protection.POSProt;
    case 1: return protection.ServiceProt;
    case 2: return protection.ManufacturingProt;
    case 3: return protection.DevelopmentProt;
    default: return 0;
    }
}

struct EnumValueTable {
    unsigned Value;
    unsigned TextIndex; // message number of the entry's text
};

struct DataItemDescriptor;

struct DataItem {
    int ItemNumber;
    unsigned NameIndex; // message number of the item's name
    int ItemType;       // DataItemType
    tProtectionInfo Protections;
    uint32_t Minimum;
    uint32_t Maximum;
    unsigned EEPROMByte;
    unsigned FirstBit;
    unsigned BitLength; // 0 = not kept in the EEPROM
    uint32_t DefaultValue;
    uint32_t ProductTypeBitmap; // bit p set = exists for product type p
    unsigned NoOfEnums;
    EnumValueTable* EnumValues;          // ENUMERATED and PSEUDO_ENUMERATED items only
    DataItemDescriptor* CurrentValue[2]; // per data set, bound by InitialiseDataSetInfo
};

struct DataItemDatabaseTag {
    int NoOfItems;
    DataItem* Items;
};
extern DataItemDatabaseTag DataItemDatabase;
// Index into DataItemDatabase.Items per item number, or -1.
extern int DataItemLookupTable[256];
// Size in bytes of one data set buffer.
extern uint16_t TotalDataSet;

// Bytes a value of the type takes in a data set buffer (0 for PSEUDO_ENUMERATED
// and for unknown types).
int DataItemStorageSize(int itemType);

// Section reader: 0, or -1009 on a short read (exit code 26, file closed).
int DataItemData(dos::FILE* file);
// Rebuilds DataItemLookupTable from DataItemDatabase (a later record of the
// same item number wins).
void GenerateLookup();
