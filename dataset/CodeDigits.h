// The digits of the service code (SVC, item 108) and the option code (POC,
// item 109) and the items behind them, kept in step in both directions.
#pragma once

#include <cstdint>

struct SVCPOCMap;
struct ValueMap;

constexpr char kForcedDigit = '0';
constexpr char UNKNOWN_DIGIT_VALUE = '?';

// Recomputes the one digit the item belongs to (POC digits are searched first).
int UpdateSVCorPOCfromDataItem(int item, int dataSet, int forceWrite);
// Sets the related items of the digit from its character.
int UpdateDataItemsFromSVC(int dataSet, int forceWrite, int digit);
int UpdateDataItemsFromPOC(int dataSet, int forceWrite, int digit);
// 0 = set to "0" because none of its items exists for the product; 2 = unchanged.
int ForceSVCDigitToZ(int dataSet, int digit);
// 0 = set to "0"; 1 = unchanged.
int ForcePOCDigitToZ(int dataSet, int digit);
int MapDataItemToSVCDigit(int item, int* vpItemPosition);
int MapDataItemToPOCDigit(int item, int* vpItemPosition);
// Stores the related item numbers and a terminating 0 (room for 11 ints).
int MapSVCDigitToDataItem(int svcDigit, int* pItem);
int MapPOCDigitToDataItem(int pocDigit, int* pItem);
// The digit whose pseudo-enumerated item is the item, with POC or SVC stored
// through type; 0 with 0 stored when there is none.
int FindPOCorSVCDigit(int item, int* type);
// The whole code slot of item 108 or 109, zero bytes in place, terminated
// (room for 26 characters); written back with the item's protection.
int ReadCodeString(int codeItem, int dataSet, char* code);
int WriteCodeString(int codeItem, int dataSet, const char* code, int forceWrite);
// Related items of a map (never more than the map can hold).
int RelatedItemCount(const SVCPOCMap& map);
// The digit map of code item 108 or 109 (digit from 1, checked by the caller).
const SVCPOCMap& CodeDigitMap(int codeItem, int digit);
// The first value row of the map for the digit character, or null.
const ValueMap* DigitValueRow(const SVCPOCMap& map, char character);
int MatchedValues(uint32_t itemValue1, int itemType, uint32_t itemValue2);
