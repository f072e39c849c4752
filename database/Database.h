// The product database DATA.DB: loader and product types (its message texts
// are held in core/MessageTexts.h).
// The section tables are declared in the headers included below.
#pragma once

#include <cstdint>

#include "core/MessageTexts.h"
#include "database/CodeMaps.h"
#include "database/DataItems.h"
#include "database/DatabaseFormat.h"
#include "database/Defaults.h"
#include "database/Prompts.h"
#include "database/ScreenPages.h"
#include "platform/dos/DosFile.h"

struct ProductTypes {
    uint16_t Valid;      // 0 = no such product type
    char ProductName[8]; // the 7 file bytes and a terminating zero
};
extern ProductTypes ProductTypeDatabase[kProductTypeCount];

extern const char* DatabaseFile; // "DATA.DB"

// Loads DATA.DB from DatabaseFileDirectory: 0, or a negative result with the
// exit code recorded. Draws the start-up screen once the texts are loaded.
int InitialiseDatabase();
// 0 with the display name of a defined product type (18 and 20 show their
// model names), or -1007 (exit code 32 recorded).
int GetProductTypeString(int Product, const char** vpString);
// The next defined product type after CurrentProduct (31 is offered as 0), or
// -1007 (exit code 32 recorded) when CurrentProduct is not defined.
int GetNextValidProduct(int CurrentProduct);
// The defined product type before CurrentProduct, passing 31 over (wrapping
// round to CurrentProduct when no other is defined), or -1007 as above.
int GetPreviousValidProduct(int CurrentProduct);

// Section reader of the product type table: 0 or -1009.
int ReadProdType(dos::FILE* file);
