// Range checks of items and code digits, and the product rules and option
// code masks that a data set must pass before it is programmed.
#pragma once

struct DataItem;

constexpr int kItemErrorTextSize = 162;

int RangeCheckDataItem(int dataSet, int item, int digit, int correct);
int RangeCheckAll(int dataSet, int correct);
int ValidateDataSet(int dataSet);
// Only a product type the database defines is taken into a data set or
// written to a pager: 0 when it is defined; otherwise exit code 32, message 156
// with the number and -1.
int RefuseUndefinedProductType(int productType);
int UpdateUnderlyingPOCItems(int digit, const DataItem* pseudoItem, int dataSet);
int UpdateUnderlyingSVCItems(int digit, const DataItem* pseudoItem, int dataSet);
// 1 = all rules hold; 0 = a rule failed or warning 151 was declined.
int CheckProductRules(int dataSet);
// 0 = the POC matches the 25-character mask; 1 = it does not.
int POCMatchesMask(const char* mask, int dataSet);
void ReportItemError(int message, int item, int exitCode, const char* text);
// With diagnostics wanted: the item (or code digit, digit 1 and up) that is out
// of its limits, the limits and the value, on standard error.
void DiagnoseOutOfLimits(int item, int dataSet, int digit);
