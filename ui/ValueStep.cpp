// F2 and F3: one step of the number that was current on the edit screen, or
// of the product type.
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/DataItems.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"
#include "ui/CommandLoop.h"
#include "ui/Dialogs.h"
#include "ui/FieldValidation.h"
#include "ui/Interface.h"
#include "ui/Screens.h"

namespace {

// The next or the previous product the database defines; the values edited
// stay. A product the database does not define (read from a pager) has no
// neighbours: it is named, and a product may be typed instead.
int StepProductType(int step)
{
    const int product = step > 0 ? GetNextValidProduct(CurrentProductType)
                                 : GetPreviousValidProduct(CurrentProductType);
    if (product == RESULT_UNKNOWN_PRODUCT_TYPE) {
        RefuseUndefinedProductType(CurrentProductType);
        return 0;
    }
    if (product < 0)
        return product;
    const uint32_t value = static_cast<uint32_t>(product);
    const int result = SetDataItemValue(kProductTypeItem, READ_WRITE_DATA_SET, &value, 0);
    if (result >= 0)
        CurrentProductType = product;
    return result;
}

} // namespace

int StepCurrentValue(int step)
{
    if (CurrFieldItem == kProductTypeItem)
        return StepProductType(step);
    uint32_t old = 0;
    int result = GetDataItemWord(CurrFieldItem, READ_WRITE_DATA_SET, &old);
    if (result < 0)
        return result;
    uint32_t value;
    switch (CurrFieldType) {
    case UNSIGNED_INT:
    case SIGNED_INT:
    case HEXADECIMAL: value = static_cast<uint16_t>(old + static_cast<uint32_t>(step)); break;
    case UNSIGNED_LONG: value = old + static_cast<uint32_t>(step); break;
    default: return 0; // nothing to step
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
