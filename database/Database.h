// The product database DATA.DB: loader, message texts and product types.
// The section tables are declared in the headers included below.
#pragma once

#include <cstdint>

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

struct TextMessageDatabaseTag {
    uint16_t NoOfStrings;
    uint16_t MinStringRef; // always 0
    uint16_t MaxStringRef; // NoOfStrings - 1
    char** Descriptors;    // entry i points at text i inside ConfigurableText
};
extern TextMessageDatabaseTag TextMessageDatabase;
extern char* ConfigurableText;

extern const char* DatabaseFile; // "DATA.DB"

// Loads DATA.DB from DatabaseFileDirectory: 0, or a negative result with the
// exit code recorded. Draws the start-up screen once the texts are loaded.
int InitialiseDatabase();
// 0 with the text, or -1032 with "!!!!UNKNOWN MESSAGE!!!" (exit code 30 recorded).
int GetTextString(int Reference, const char** vpText);
// 0 with the display name of a defined product type (18 and 20 show their
// model names), or -1007 (exit code 32 recorded).
int GetProductTypeString(int Product, const char** vpString);
// The next defined product type after CurrentProduct (31 is offered as 0), or
// -1007 (exit code 32 recorded) when CurrentProduct is not defined.
int GetNextValidProduct(int CurrentProduct);

// Section reader of the product type table: 0 or -1009.
int ReadProdType(dos::FILE* file);
