// The range error of command mode told on request, in the words of the
// interactive station's range error, with the value found.
#include <cstdint>

#include "core/Diagnostics.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/BodgeTable.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/Validation.h"

namespace {

// The template chosen here must fit the arguments DiagnoseOutOfLimits passes for the same type:
// the digit and two characters for the codes, the name and two limits for the others.
int RangeMessage(int type)
{
    switch (type) {
    case SIGNED_INT: return MSG_SIGNED_RANGE;
    case UNSIGNED_LONG: return MSG_LONG_RANGE;
    case HEXADECIMAL: return MSG_HEX_RANGE;
    case SVC: return MSG_SVC_DIGIT_RANGE;
    case POC: return MSG_POC_DIGIT_RANGE;
    // The enumerated types land here together with UNSIGNED_INT.
    default: return MSG_UNSIGNED_RANGE;
    }
}

} // namespace

void DiagnoseOutOfLimits(int item, int dataSet, int digit)
{
    if (!DiagnosticsWanted())
        return;
    const DataItem* record = CheckedDataItem(item);
    uint32_t minimum = 0, maximum = 0;
    const char* name = nullptr;
    const char* format = nullptr;
    // The check's own result does not depend on this function, so a failed lookup just drops the
    // diagnosis.
    if (!record || GetDataItemLimits(item, digit, &minimum, &maximum, dataSet) < 0 ||
        GetDataItemName(item, &name) < 0 || GetTextString(RangeMessage(record->ItemType), &format) < 0)
        return;
    char text[kAlertTextSize];
    if (record->ItemType == SVC || record->ItemType == POC) {
        char code[kPOCDigitCount + 1] = {};
        if (ReadCodeString(item, dataSet, code) < 0)
            return;
        // A code digit's limits are characters, held in the low byte.
        FormatText(text, format, {digit, int(minimum & 0xFF), int(maximum & 0xFF)});
        // Needs a digit from 1 up; callers pass 0 only for items that are not codes.
        Diagnose("item %d %s: %s (found '%c')", item, name, text, code[digit - 1]);
        return;
    }
    uint32_t value = 0;
    if (GetDataItemWord(item, dataSet, &value) < 0)
        return;
    if (record->ItemType == SIGNED_INT) {
        // The casts bring back the sign: a minimum of 0xFFF6 is shown as -10.
        FormatText(text, format, {name, int(int16_t(minimum)), int(int16_t(maximum))});
        Diagnose("item %d: %s (value %d)", item, text, int(int16_t(value)));
    } else if (record->ItemType == UNSIGNED_LONG) {
        // Limits and value keep all 32 bits here; the 16-bit branch below masks its limits.
        FormatText(text, format, {name, static_cast<unsigned long>(minimum), static_cast<unsigned long>(maximum)});
        Diagnose("item %d: %s (value %lu)", item, text, static_cast<unsigned long>(value));
    } else {
        FormatText(text, format, {name, unsigned(minimum & 0xFFFF), unsigned(maximum & 0xFFFF)});
        if (record->ItemType == HEXADECIMAL)
            Diagnose("item %d: %s (value %X)", item, text, unsigned(value));
        else
            Diagnose("item %d: %s (value %u)", item, text, unsigned(value));
    }
}
