// Built-in per-product overrides of item limits and enumeration counts.
#pragma once

#include <cstdint>

struct EnumValueTable;

struct BodgeTableType {
    int ItemNumber;
    uint32_t Minimum;
    uint32_t Maximum;
    uint32_t ProductTypeBitmap;
    unsigned NoOfEnums;
};

constexpr int kBodgeTableRows = 9;
// Row 0 stands for no override; rows 1 to 8 are sorted by item number.
extern const BodgeTableType BodgeTable[kBodgeTableRows];

// The row that applies to the item for the product type of the data set, or 0
// (also when the product type cannot be read).
signed char DataItemBodged(int item, int dataSet);
// The number of entries to use; the table pointer is stored through vpEnumValues.
int GetEnumValues(int dataItem, const EnumValueTable** vpEnumValues, int dataSet);
// For items 108 and 109 the limits of the digit's pseudo-enumerated item.
int GetDataItemLimits(int dataItem, int digit, uint32_t* vpMinValue, uint32_t* vpMaxValue, int dataSet);
