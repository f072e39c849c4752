// Value access to the data items of both data sets, by item number, with
// protection by user group and product type.
#pragma once

#include <cstdint>

struct DataItem;

// 1 when item 106 of the read-write set did not come from the operator.
extern int CCFDataCloned;

// Whether the item number is one of the database's items.
bool ItemInDatabase(int item);
// The item check: the record of a valid item number, or null with exit code
// 30 recorded.
DataItem* CheckedDataItem(int item);

// Where the item's value lies in the data set.
uint8_t* DataItemStorage(const DataItem& item, int dataSet);

int GetDataItemValue(int item, int dataSet, void* vpResult);
// The value's low 32 bits, for an item of any type (a string's first bytes).
int GetDataItemWord(int item, int dataSet, uint32_t* value);
int SetDataItemValue(int item, int dataSet, const void* pNewValue, int forceWrite);
// Writes a 32-bit value to an item of any type; a string item takes its bytes
// up to the first zero byte (at most four characters).
int SetDataItemWord(int item, int dataSet, uint32_t value, int forceWrite);
// 1 may write; 2 protected but unchanged; -1017 protected; -1016.
int WritableItem(int item, int dataSet, const void* pNewValue, int forceWrite);
int GetDataItemProtection(int dataSet, int item);
int SupportedProduct(int item, int dataSet);
int GetDataItemName(int dataItemNumber, const char** vpDataItemName);
int GetDataItemEEPROMInfo(int dataItemNumber, int* vpByte, int* vpBit, int* vpBitLength);
// Copies the read-only set into the read-write set and range-checks it with
// correction.
int CloneDataSet();
