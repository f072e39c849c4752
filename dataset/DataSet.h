// The two data sets of parameter values and their item descriptors.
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

void InitialiseDataSetInfo();
void InitialiseDataSet(int dataSet, int productType);
