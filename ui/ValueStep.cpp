// F2 and F3: one step of the number that was current on the edit screen.
#include "core/Station.h"
#include "database/DataItems.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"
#include "ui/CommandLoop.h"
#include "ui/Dialogs.h"
#include "ui/Interface.h"
#include "ui/Screens.h"

int StepCurrentValue(int step)
{
    uint32_t old = 0;
    int result = GetDataItemWord(CurrFieldItem, READ_WRITE_DATA_SET, &old);
    if (result < 0)
        return result;
    // The product type is stepped by F8 alone, with the product's defaults.
    if (CurrFieldItem == kProductTypeItem)
        return 0;
    uint32_t value;
    switch (CurrFieldType) {
    case UNSIGNED_INT:
    case SIGNED_INT:
    case HEXADECIMAL:
        value = static_cast<uint16_t>(old + static_cast<uint32_t>(step));
        break;
    case UNSIGNED_LONG:
        value = old + static_cast<uint32_t>(step);
        break;
    default:
        return 0; // nothing to step
    }
    result = SetDataItemValue(CurrFieldItem, READ_WRITE_DATA_SET, &value, 0);
    if (result < 0)
        return result;
    if (RangeCheckDataItem(READ_WRITE_DATA_SET, CurrFieldItem, 0, 0) < 0) {
        result = DisplayItemRangeError(CurrFieldItem, CurrFieldType, 0);
        if (result < 0)
            return result;
        return SetDataItemValue(CurrFieldItem, READ_WRITE_DATA_SET, &old, 0);
    }
    // A clock correction the operator has stepped is his own, as one typed.
    if (CurrFieldItem == kClockCorrectionItem)
        CCFDataCloned = 0;
    return 0;
}
