// The edit screen (read-write data set) and the view screen (read-only data
// set): one screen page of the database as a form.
#pragma once

#include <cstdint>

#include "platform/kit/Form.h"

constexpr int kMaxPageFields = 30;
// The clock correction: a value the operator gives clears CCFDataCloned.
constexpr int kValueBufferSize = 32;

struct EditFieldInfo {
    int16_t ItemNumber;
    int16_t ItemType;
    char PromptText[79];
    uint8_t ValueBuffer[kValueBufferSize]; // a list field: the uint16_t index of the entry shown
    const char* PictureText;
    const char** EnumTextList; // list fields: one text per entry, then null
    uint16_t* ListValues;      // edit screen list fields: the value of each entry
    int ListCount;             // entries of a list field
    int Editable;              // 1 when the operator may change the field
};

// The fields of the page being shown, in the order they are defined.
extern EditFieldInfo FieldInfo[kMaxPageFields];
extern int PageFieldCount;
// The last key the edit screen's key filter saw: what EditScreen returns.
extern int LastEditKey;
// 1 once a character has been typed into the current field.
extern int FieldModified;

// The key that ended the screen, -1014 when the page shows nothing, or a
// negative result.
int EditScreen();
int ViewScreen();
// The transaction of the page; the number of visible items (0 or negative:
// nothing to show, and no transaction), or a negative result.
int BuildEditPage(kit::TRANSACTION* transaction, int page);
int BuildViewPage(kit::TRANSACTION* transaction, int page);
// The edit screen's replace-key routine: the key, a substitute, or -1.
int EditKeyFilter(kit::TRANSACTION t, int key);
// The edit screen's field validation: 1 leaves the field, 0 keeps the cursor in it.
int ValidateEditField(kit::TRANSACTION t);
// The edit screen's refusal of a number its field cannot hold: the range
// error and the old value back (0, the cursor stays); F10 leaves (1).
int RefuseEditNumber(kit::TRANSACTION t);
