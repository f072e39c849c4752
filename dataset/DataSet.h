// The two data sets of parameter values, their item descriptors and their
// initialisation to the database and product defaults.
#pragma once

#include <cstdint>

struct DataItemDescriptor {
    int16_t ItemNumber;
    uint8_t* DataItemLocation;
};

struct DataSetInfoTag {
    int NoOfItems;
    DataItemDescriptor* Descriptors[2];
};

extern uint8_t* DataSet[2];
extern DataSetInfoTag DataSetInfo;

// Room for both data sets and their descriptors, for the database loaded;
// false when memory runs out.
bool AllocateDataSets();
// Binds every item's CurrentValue to its storage in both sets; the
// pseudo-enumerated items of the code digits to their code characters.
void InitialiseDataSetInfo();
// ResetItemValues, DataItemDefaultValues, ProductSpecificDefaults in turn.
void InitialiseDataSet(int dataSet, int productType);
void ResetItemValues(int dataSet);
void DataItemDefaultValues(int dataSet, int productType);
// Applies nothing for a product type without a defaults record.
void ProductSpecificDefaults(int dataSet, int productType);
