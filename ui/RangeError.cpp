// The range error of an item or of a code digit, composed from its limits.
#include <cstdint>

#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/DataItems.h"
#include "database/Database.h"
#include "dataset/BodgeTable.h"
#include "dataset/DataItemValues.h"
#include "ui/Dialogs.h"

namespace {

struct RangeText {
    int message;
    FormatArg first, minimum, maximum;
};

RangeText TextOf(int type, const char* name, int digit, uint32_t minimum, uint32_t maximum)
{
    const unsigned low = static_cast<uint16_t>(minimum), high = static_cast<uint16_t>(maximum);
    switch (type) {
    case SIGNED_INT: return {MSG_SIGNED_RANGE, name, int(int16_t(low)), int(int16_t(high))};
    case UNSIGNED_LONG:
        return {MSG_LONG_RANGE, name, static_cast<unsigned long>(minimum), static_cast<unsigned long>(maximum)};
    case HEXADECIMAL: return {MSG_HEX_RANGE, name, low, high};
    case SVC: return {MSG_SVC_DIGIT_RANGE, digit, int(low), int(high)};
    case POC: return {MSG_POC_DIGIT_RANGE, digit, int(low), int(high)};
    default: // UNSIGNED_INT, and the types without a message of their own
        return {MSG_UNSIGNED_RANGE, name, low, high};
    }
}

} // namespace

int DisplayItemRangeError(int item, int type, int digit)
{
    uint32_t minimum = 0, maximum = 0;
    const char* name;
    // The limits can depend on the digit as well as the item.
    int result = GetDataItemLimits(item, digit, &minimum, &maximum, READ_WRITE_DATA_SET);
    if (result >= 0)
        result = GetDataItemName(item, &name);
    if (result < 0)
        return result;
    const RangeText text = TextOf(type, name, digit, minimum, maximum);
    const char* format;
    result = GetTextString(text.message, &format);
    if (result < 0)
        return result;
    FormatText(AlertText, format, {text.first, text.minimum, text.maximum});
    // Reporting the range error counts as success. A negative result means the message could not
    // be composed, and StepCurrentValue then returns before putting the old value back.
    ReportErrorString(AlertText, RANGE_CHECK_FAILURE);
    return 0;
}
