// The edit screen (read-write data set) and the view screen (read-only data
// set): one screen page of the database as a form.
#pragma once

#include <cstdint>

#include "platform/kit/Form.h"

constexpr int kMaxPageFields = 30;
constexpr int kValueBufferSize = 32;

struct EditFieldInfo {
    int16_t ItemNumber;
    int16_t ItemType;
    char PromptText[79];
    uint8_t ValueBuffer[kValueBufferSize];
    const char* PictureText;   // the picture; a list field's value list (uint16_t entries)
    const char** EnumTextList; // list fields: one text per entry, then null
};

extern EditFieldInfo FieldInfo[kMaxPageFields];
extern int LastEditKey;
extern int FieldModified;

// The key that ended the screen, -1014 when the page shows nothing, or a
// negative result.
int EditScreen();
int ViewScreen();
int BuildEditPage(kit::TRANSACTION* transaction, int page);
int BuildViewPage(kit::TRANSACTION* transaction, int page);
int EditKeyFilter(kit::TRANSACTION t, int key);
int ValidateEditField(kit::TRANSACTION t);
