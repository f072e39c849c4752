// Field values between the data sets and the fields' buffers.
#include <cstring>

#include "core/MessageFormat.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "ui/Interface.h"
#include "ui/PageFields.h"

namespace {

// Fills each field's ValueBuffer in the form its type calls for: a 16-bit index into the field's
// list, a number, a code laid out in its picture, or plain text. RefreshPageFields reloads the
// whole page this way and then redraws it, while CodeFromFieldText goes the other way and takes a
// code back out of the field's text.
constexpr int kStringBufferSize = 40; // the longest slot and its terminator

bool IsSeparator(char c) { return c == ':' || c == '.'; }

// The code's digits in the picture's places, the separators in theirs.
void CodeIntoPicture(const char* picture, const char* code, uint8_t* text)
{
    // A code shorter than the picture is filled up with blanks: picture "!!:!!" with code "ABC"
    // gives "AB:C ". The n + 1 test keeps one byte for the terminator.
    size_t digit = 0, length = std::strlen(code), n = 0;
    for (; picture[n] && n + 1 < kValueBufferSize; ++n)
        text[n] = IsSeparator(picture[n]) ? picture[n] : digit < length ? code[digit++] : ' ';
    text[n] = '\0';
}

int ListIndexOf(const EditFieldInfo& field, uint32_t value)
{
    for (int k = 0; field.ListValues && k < field.ListCount; ++k)
        if (field.ListValues[k] == (value & 0xFFFF))
            return k;
    // A value missing from the list, or a field without a list, falls back to the first entry.
    return 0;
}

} // namespace

void LoadFieldValue(EditFieldInfo& field, int dataSet)
{
    std::memset(field.ValueBuffer, 0, sizeof field.ValueBuffer);
    if (IsListType(field.ItemType)) {
        uint32_t value = 0;
        GetDataItemWord(field.ItemNumber, dataSet, &value);
        const uint16_t index = static_cast<uint16_t>(ListIndexOf(field, value));
        std::memcpy(field.ValueBuffer, &index, sizeof index);
        return;
    }
    if (IsNumberType(field.ItemType)) {
        GetDataItemValue(field.ItemNumber, dataSet, field.ValueBuffer);
        return;
    }
    char text[kStringBufferSize] = {};
    GetDataItemValue(field.ItemNumber, dataSet, text);
    if (IsCodeType(field.ItemType))
        CodeIntoPicture(field.PictureText, text, field.ValueBuffer);
    else
        CopyText(reinterpret_cast<char*>(field.ValueBuffer), sizeof field.ValueBuffer, text);
}

int RefreshPageFields(kit::TRANSACTION t, int dataSet)
{
    for (int j = 0; j < PageFieldCount; ++j)
        LoadFieldValue(FieldInfo[j], dataSet);
    return KitResult(kit::vfldrfsh(t));
}

void CodeFromFieldText(const EditFieldInfo& field, const char* oldCode, int digits, int textLength, char* code)
{
    // Counts the digits the picture has places for; code needs room for digits + 1 characters.
    int room = 0;
    for (const char* p = field.PictureText; *p; ++p)
        room += !IsSeparator(*p);
    const char* text = reinterpret_cast<const char*>(field.ValueBuffer);
    std::memset(code, ' ', digits);
    code[digits] = '\0';
    int taken = 0;
    for (int n = 0; n < textLength && n < kValueBufferSize && text[n] && taken < digits; ++n)
        if (!IsSeparator(text[n]))
            code[taken++] = text[n];
    // Digits the picture has no place for keep their old value: with 4 places and 6 digits,
    // positions 4 and 5 come from oldCode.
    for (int position = room; position < digits; ++position)
        code[position] = oldCode[position];
}
