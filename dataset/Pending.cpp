// Placeholder until the data set model exists: sets stay cleared.
#include "dataset/DataSet.h"

uint8_t* DataSet[2];
DataSetInfoTag DataSetInfo;

void InitialiseDataSetInfo() {}
void InitialiseDataSet(int, int) {}
