// The default value, POC mask and program mask sections of DATA.DB.
#pragma once

#include <cstdint>

#include "database/DatabaseFormat.h"
#include "platform/dos/DosFile.h"

struct ProductDefaultValues {
    char SVCDefault[kSVCDigitCount + 1];
    char POCDefault[kPOCDigitCount + 1];
    uint32_t* DefaultValues; // one per entry of DefaultValueDatabase.DefaultItems
};

struct DefaultValueDatabaseTag {
    unsigned NoOfDefaults;
    int* DefaultItems;                                        // item numbers
    ProductDefaultValues* ProductDefaults[kProductTypeCount]; // null: product type not defined
};
extern DefaultValueDatabaseTag DefaultValueDatabase;

// Forbidden option code patterns: NoOfMasks masks of 25 characters each, not
// terminated; '-' matches any character.
struct POCMaskDatabaseTag {
    unsigned NoOfMasks;
    char* Masks;
};
extern POCMaskDatabaseTag POCMaskDatabase;

struct ProgramMaskEntry {
    int ProductType;
    int LowestBuildId;
    int MaskNumber;
};
struct ProgramMasksTag {
    int NoOfMasks;
    ProgramMaskEntry Entries[kMaxProgramMasks];
};
extern ProgramMasksTag ProgramMasks;

// Section readers. ReadDefValue: 0 or -1009 (exit code 26, file closed).
// ReadPOCMask: 0 or -1020 (exit code 26). ReadProgramMasks: 0 or -1009 (exit
// code 26, file closed; also for more than 20 entries).
int ReadDefValue(dos::FILE* file);
int ReadPOCMask(dos::FILE* file);
int ReadProgramMasks(dos::FILE* file);

// The mask number of a pager from the program mask table: the first entry for
// the product type whose lowest build id is not above the build id, else 0.
// Both arguments count as signed bytes, so build ids from 80h match no entry.
int ConvertBuildidToMaskNum(int productType, int buildId);
