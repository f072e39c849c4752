/*
 * Finds data file items by number, and moves code characters into and out of templates whose
 * separators stay in place.
 */
#include "files/DataFileItems.h"

#include <cstring>

#include "files/DataFiles.h"

const char* const kTemplateSeparators = ":.";

const DataFileItem* FindDataFileItem(int item)
{
    for (const DataFileItem& entry : kDataFileItems)
        if (entry.item == item)
            return &entry;
    return nullptr;
}

void FormatString(const char* source, char* templ, int count, const char* separators)
{
    // Unfilled positions keep their dash: 12345 in "---.------" gives "123.45----".
    for (int i = 0; i < count && templ[i] != '\0' && *source != '\0'; ++i)
        if (!std::strchr(separators, templ[i]))
            templ[i] = *source++;
}

void UnformatString(const char* source, char* destination, int count, const char* separators)
{
    // The destination needs at most count + 1 characters.
    for (int i = 0; i < count && source[i] != '\0'; ++i)
        if (!std::strchr(separators, source[i]))
            *destination++ = source[i];
    *destination = '\0';
}
