// A field's value written into the read-write data set when the operator
// leaves the field: checked first, and the old value back when it does not
// fit.
#include <cstring>

#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"
#include "platform/bios/KeyCodes.h"
#include "ui/Dialogs.h"
#include "ui/FieldValidation.h"
#include "ui/PageFields.h"

namespace {

// Results of the validators: kLeave lets the operator go on to another field, kStay means the
// value was refused.
constexpr int kLeave = 1;
constexpr int kStay = 0;

int ValueWidth(int type) { return type == UNSIGNED_LONG ? 4 : 2; }

// The number as raw bits: a two-byte value fills the low half and the upper half stays 0. A
// SIGNED_INT is not sign-extended, so -1 comes out as 65535.
uint32_t FieldNumber(const EditFieldInfo& field)
{
    uint32_t value = 0;
    std::memcpy(&value, field.ValueBuffer, ValueWidth(field.ItemType));
    return value;
}

// For a list field the buffer holds the index of the chosen entry, not its value. A missing list
// or an index past its end gives 0.
uint16_t ListEntryValue(const EditFieldInfo& field)
{
    uint16_t index = 0;
    std::memcpy(&index, field.ValueBuffer, sizeof index);
    return field.ListValues && index < field.ListCount ? field.ListValues[index] : 0;
}

uint32_t StoredValue(int item)
{
    uint32_t value = 0;
    GetDataItemWord(item, READ_WRITE_DATA_SET, &value);
    return value;
}

// An item behind a code digit: the digit follows the new value, and so does
// the code field on the page.
int FollowCodeDigit(kit::TRANSACTION t, int item)
{
    int position;
    // An item behind neither code changes no other field, so the page is redrawn only when a digit
    // was found.
    if (MapDataItemToSVCDigit(item, &position) > 0 || MapDataItemToPOCDigit(item, &position) > 0) {
        UpdateSVCorPOCfromDataItem(item, READ_WRITE_DATA_SET, 1);
        RefreshPageFields(t, READ_WRITE_DATA_SET);
    }
    return kLeave;
}

// A number refused: the range error, and the field shows the stored value again.
int RefuseNumber(kit::TRANSACTION t, const EditFieldInfo& field)
{
    DisplayItemRangeError(field.ItemNumber, field.ItemType, 0);
    RefreshPageFields(t, READ_WRITE_DATA_SET);
    return kStay;
}

int ValidateNumberField(kit::TRANSACTION t, const EditFieldInfo& field)
{
    const int item = field.ItemNumber;
    const uint32_t old = StoredValue(item);
    const uint32_t value = FieldNumber(field);
    int result = SetDataItemValue(item, READ_WRITE_DATA_SET, &value, 0);
    if (result >= 0)
        result = RangeCheckDataItem(READ_WRITE_DATA_SET, item, 0, 0);
    if (result < 0) {
        SetDataItemValue(item, READ_WRITE_DATA_SET, &old, 0);
        return RefuseNumber(t, field);
    }
    if (item == kClockCorrectionItem && field.ItemType == SIGNED_INT && uint16_t(value) != uint16_t(old))
        CCFDataCloned = 0;
    return FollowCodeDigit(t, item);
}

// A product type typed in: only one the database defines is taken, and the
// product of the edit follows it.
int ValidateProductTypeField(kit::TRANSACTION t, const EditFieldInfo& field)
{
    const uint32_t product = FieldNumber(field);
    if (product == (StoredValue(kProductTypeItem) & 0xFFFF))
        return kLeave;
    if (RefuseUndefinedProductType(static_cast<int>(product)) < 0) {
        RefreshPageFields(t, READ_WRITE_DATA_SET);
        return kStay;
    }
    SetDataItemValue(kProductTypeItem, READ_WRITE_DATA_SET, &product, 0);
    CurrentProductType = static_cast<int>(product);
    return kLeave;
}

int ValidateEnumeratedField(kit::TRANSACTION t, const EditFieldInfo& field)
{
    const uint32_t value = ListEntryValue(field);
    // List values are 16 bits wide, so the stored value is cut to match. An unchanged choice
    // stores and redraws nothing.
    if (value == (StoredValue(field.ItemNumber) & 0xFFFF))
        return kLeave;
    SetDataItemValue(field.ItemNumber, READ_WRITE_DATA_SET, &value, 0);
    return FollowCodeDigit(t, field.ItemNumber);
}

// A code digit chosen from its list: the items behind the digit follow it,
// or the old digit comes back when they cannot.
int ValidatePseudoEnumeratedField(kit::TRANSACTION t, const EditFieldInfo& field)
{
    const int item = field.ItemNumber;
    const uint32_t value = ListEntryValue(field);
    const uint32_t old = StoredValue(item) & 0xFF;
    if (value == old)
        return kLeave;
    SetDataItemValue(item, READ_WRITE_DATA_SET, &value, 0);
    int position;
    bool svc = true;
    int digit = MapDataItemToSVCDigit(item, &position);
    int result = 0;
    if (digit > 0) {
        result = UpdateDataItemsFromSVC(READ_WRITE_DATA_SET, 0, digit);
    } else {
        svc = false;
        digit = MapDataItemToPOCDigit(item, &position);
        if (digit > 0)
            result = UpdateDataItemsFromPOC(READ_WRITE_DATA_SET, 0, digit);
    }
    if (result < 0) {
        const char* name = "";
        GetDataItemName(item, &name);
        ReportCodeMessage(svc ? MSG_SVC_DOES_NOT_FIT : MSG_POC_DOES_NOT_FIT, {name, digit});
        SetDataItemValue(item, READ_WRITE_DATA_SET, &old, 0);
    }
    RefreshPageFields(t, READ_WRITE_DATA_SET);
    return result < 0 ? kStay : kLeave;
}

} // namespace

// The text is composed in the shared AlertText, so each report overwrites the one before.
// ValidateCodeField reports through here too.
void ReportCodeMessage(int message, std::initializer_list<FormatArg> args)
{
    const char* text;
    GetTextString(message, &text);
    FormatText(AlertText, text, args);
    ReportErrorString(AlertText, DOSReturnCode);
}

int RefuseEditNumber(kit::TRANSACTION t)
{
    FieldModified = 0;
    const int current = kit::vcurfld(t);
    if (LastEditKey == KEY_F10 || current < 0 || current >= PageFieldCount)
        return kLeave;
    return RefuseNumber(t, FieldInfo[current]);
}

int ValidateEditField(kit::TRANSACTION t)
{
    FieldModified = 0;
    // Leaving the program stores nothing of the field being typed into.
    if (LastEditKey == KEY_F10)
        return kLeave;
    const int current = kit::vcurfld(t);
    if (current < 0 || current >= PageFieldCount)
        return kLeave;
    const EditFieldInfo& field = FieldInfo[current];
    if (field.ItemNumber == kProductTypeItem && IsNumberType(field.ItemType))
        return ValidateProductTypeField(t, field);
    switch (field.ItemType) {
    case UNSIGNED_INT:
    case SIGNED_INT:
    case UNSIGNED_LONG:
    case HEXADECIMAL: return ValidateNumberField(t, field);
    case ENUMERATED: return ValidateEnumeratedField(t, field);
    case PSEUDO_ENUMERATED: return ValidatePseudoEnumeratedField(t, field);
    case CHAR_STRING: SetDataItemValue(field.ItemNumber, READ_WRITE_DATA_SET, field.ValueBuffer, 0); return kLeave;
    case SVC:
    case POC: return ValidateCodeField(t, field);
    default: return kLeave;
    }
}
