/*
 * Holds the message table and looks texts up in it, giving a fixed text for a bad number.
 */
#include "core/MessageTexts.h"

#include "core/Reporting.h"
#include "core/ResultCodes.h"

TextMessageDatabaseTag TextMessageDatabase;
char* ConfigurableText;

int GetTextString(int Reference, const char** vpText)
{
    const unsigned reference = static_cast<uint16_t>(Reference);
    // The last test refuses numbers the 16-bit cast changed: 65541 would otherwise pass as 5.
    if (TextMessageDatabase.NoOfStrings > 0 && reference >= TextMessageDatabase.MinStringRef &&
        reference <= TextMessageDatabase.MaxStringRef && Reference == static_cast<int>(reference)) {
        *vpText = TextMessageDatabase.Descriptors[reference];
        return RESULT_OK;
    }
    *vpText = "!!!!UNKNOWN MESSAGE!!!";
    RecordExitCode(ITEM_NOT_IN_DATABASE);
    return RESULT_UNKNOWN_MESSAGE;
}
