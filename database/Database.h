// The product database DATA.DB: loader, message texts and product types.
#pragma once

#include <cstdint>

constexpr int kProductTypeCount = 32;

struct ProductTypes {
    uint16_t Valid;
    char ProductName[8];
};
extern ProductTypes ProductTypeDatabase[kProductTypeCount];

struct DataItem;
struct DataItemDatabaseTag {
    int NoOfItems;
    DataItem* Items;
};
extern DataItemDatabaseTag DataItemDatabase;
extern uint16_t TotalDataSet;

int InitialiseDatabase();
// 0 with the text, or -1032 with "!!!!UNKNOWN MESSAGE!!!" (exit code 30 recorded).
int GetTextString(int Reference, const char** vpText);
