// The SVC and POC digit map sections of DATA.DB: for each code digit, the
// characters it may take and the values of the related items for each.
#pragma once

#include <cstdint>

#include "database/DatabaseFormat.h"
#include "platform/dos/DosFile.h"

struct ValueMap {
    unsigned char DigitValue;
    uint32_t DataItemValue[kMaxRelatedDataItems]; // entry j: value of related item j
};

struct SVCPOCMap {
    unsigned NoOfRelatedDataItems;
    unsigned NoOfDigitValues;
    unsigned AssociatedPseudoEnumItem; // 0 = none
    unsigned AssociatedDataItems[kMaxRelatedDataItems];
    ValueMap* DataItemValues; // NoOfDigitValues rows
};

extern SVCPOCMap SVCMapDatabase[kSVCDigitCount];
extern SVCPOCMap POCMapDatabase[kPOCDigitCount];

// Section readers: 0; -1009 on a short read (exit code 26, file closed);
// -1018 for more than 10 related items (exit code 60, file closed).
int ReadSVCMap(dos::FILE* file);
int ReadPOCMap(dos::FILE* file);
