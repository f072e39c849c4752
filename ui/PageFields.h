// What the edit and the view screen build alike: the walk over a page's field
// records, the page's transaction with its static texts, the kit field of each
// item type, and the field values.
#pragma once

#include "ui/Screens.h"

// The access level of an item the operator may change.
constexpr int kFullAccess = 3;
// What a list field shows for a value it has no text for.
constexpr const char* kUnknownValueText = "???";

// Where a field is drawn, and the access level of its item.
struct FieldPlace {
    int row;
    int promptColumn;
    int fieldColumn;
    int protection;
};

bool IsNumberType(int type);
bool IsListType(int type);
bool IsCodeType(int type);

// Walks the page's field records: each record whose item is shown becomes the
// next entry of FieldInfo (item, type, prompt, picture) and of places, until
// visible + 1 fields (room for item 101) or the end of the page's records.
// The prompt of item 24 follows the product type in item 101 of dataSet.
// Returns the number of fields or a negative result.
int CollectPageFields(int page, int visible, int dataSet, FieldPlace* places);

// A transaction for the fields and the page's three static texts: the header
// line, the heading (message headingMessage with the page number) and the
// status label; the colour slots of the screens. 0 or a negative result.
int CreatePageTransaction(kit::TRANSACTION* transaction, int fields, int headingMessage, int page);

// Defines field j by its item type (a list field over its EnumTextList) with
// the screens' field options.
int DefinePageField(kit::TRANSACTION t, int j, const FieldPlace& place, bool editable, bool selectable);

// The field's ValueBuffer from the item's value in the data set: numbers and
// text as stored, a code in its picture with the separators, a list field the
// index of the entry with the value (0 when none has it).
void LoadFieldValue(EditFieldInfo& field, int dataSet);
// Reloads every field of the page from the data set and redraws them.
int RefreshPageFields(kit::TRANSACTION t, int dataSet);

// The code digits of a field text: the characters of its first textLength
// other than the group separators, up to `digits`, into code (`digits`
// characters, blanks where the text ends, and a zero). Positions the field's
// picture has no room for keep the digits of oldCode.
void CodeFromFieldText(const EditFieldInfo& field, const char* oldCode, int digits, int textLength, char* code);

// Frees the lists of the page's list fields.
void FreePageLists();
// Frees the lists and a transaction that will not be read; returns result.
int DiscardPage(kit::TRANSACTION t, int result);
