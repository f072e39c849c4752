// The edit page: one field for each item the user group sees in the
// read-write data set, editable where the item's access level is 3.
#include <new>

#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/BodgeTable.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/ScreenPages.h"
#include "dataset/Validation.h"
#include "ui/Interface.h"
#include "ui/PageFields.h"

namespace {

// Which codes hold a digit that a pseudo-enumerated item of the page did not fit.
struct CodeRepair {
    bool svc = false;
    bool poc = false;
};

// A pseudo-enumerated item out of range is corrected; its code is repaired
// once the page is built.
int CheckPseudoItem(int item, CodeRepair& repair)
{
    if (RangeCheckDataItem(READ_WRITE_DATA_SET, item, 0, 1) == 0)
        return 0;
    int position;
    if (MapDataItemToSVCDigit(item, &position) > 0)
        repair.svc = true;
    else if (MapDataItemToPOCDigit(item, &position) > 0)
        repair.poc = true;
    else
        return RESULT_EDIT_RANGE_ERRORS;
    return 0;
}

// The list of an enumerated field: every entry of the item's table, or for
// item 101 the product type alone, by its name.
int BuildEditList(EditFieldInfo& field, CodeRepair& repair)
{
    if (field.ItemType == PSEUDO_ENUMERATED) {
        const int result = CheckPseudoItem(field.ItemNumber, repair);
        if (result < 0)
            return result;
    }
    const bool productType = field.ItemNumber == kProductTypeItem;
    const EnumValueTable* table = nullptr;
    const int count = productType ? 1 : GetEnumValues(field.ItemNumber, &table, READ_WRITE_DATA_SET);
    if (count < 0)
        return count;
    field.ListValues = new (std::nothrow) uint16_t[count];
    field.EnumTextList = new (std::nothrow) const char*[count + 1];
    if (!field.ListValues || !field.EnumTextList)
        return RESULT_NO_MEMORY;
    field.ListCount = count;
    if (productType) {
        uint32_t value = 0;
        GetDataItemWord(kProductTypeItem, READ_WRITE_DATA_SET, &value);
        field.ListValues[0] = static_cast<uint16_t>(value);
        if (GetProductTypeString(static_cast<int>(value & 0xFFFF), &field.EnumTextList[0]) < 0)
            field.EnumTextList[0] = kUnknownValueText;
    }
    for (int k = 0; !productType && k < count; ++k) {
        field.ListValues[k] = static_cast<uint16_t>(table[k].Value);
        GetTextString(static_cast<int>(table[k].TextIndex), &field.EnumTextList[k]);
    }
    field.EnumTextList[count] = nullptr;
    LoadFieldValue(field, READ_WRITE_DATA_SET);
    return 0;
}

// The items behind the digits of a repaired code follow it; a digit whose
// character no value row lists leaves its items as they are.
int RepairCodes(const CodeRepair& repair, int fields)
{
    if (!repair.svc && !repair.poc)
        return 0;
    for (int digit = 1; repair.svc && digit <= kSVCDigitCount; ++digit) {
        const int result = UpdateDataItemsFromSVC(READ_WRITE_DATA_SET, 1, digit);
        if (result < 0 && result != RESULT_OUT_OF_RANGE)
            return result;
    }
    for (int digit = 1; repair.poc && digit <= kPOCDigitCount; ++digit) {
        const int result = UpdateDataItemsFromPOC(READ_WRITE_DATA_SET, 1, digit);
        if (result < 0 && result != RESULT_OUT_OF_RANGE)
            return result;
    }
    for (int j = 0; j < fields; ++j)
        LoadFieldValue(FieldInfo[j], READ_WRITE_DATA_SET);
    const int result = ReportWarning(MSG_CODES_REPAIRED, 0);
    return IsError(result) ? result : 0;
}

bool Selectable(const FieldPlace& place, const EditFieldInfo& field)
{
    return place.protection == kFullAccess || field.ItemNumber == kProductTypeItem;
}

// When the page's fields have changed under the cursor (a product change
// shows other items), the cursor stays with the item it was on; without
// that item on the page it starts on a field of the page.
void KeepCurrentFieldOnPage(int fields)
{
    const bool onPage = CurrEditField >= 0 && CurrEditField < fields;
    if (onPage && (CurrFieldItem < 0 || FieldInfo[CurrEditField].ItemNumber == CurrFieldItem))
        return;
    for (int j = 0; j < fields; ++j)
        if (FieldInfo[j].ItemNumber == CurrFieldItem) {
            CurrEditField = j;
            return;
        }
    if (!onPage)
        CurrEditField = 0;
}

} // namespace

int BuildEditPage(kit::TRANSACTION* transaction, int page)
{
    const int visible = VisibleItemsOnPage(page);
    if (visible < 1)
        return visible;
    FieldPlace places[kMaxPageFields];
    const int fields = CollectPageFields(page, visible, READ_WRITE_DATA_SET, places);
    if (fields < 1)
        return fields;
    KeepCurrentFieldOnPage(fields);
    kit::TRANSACTION t = nullptr;
    int result = CreatePageTransaction(&t, fields, MSG_EDIT_PAGE_HEADING, page);
    if (result < 0)
        return result;
    // The cursor rests on the product type field of a page that has nothing
    // to edit, or on its first field when item 101 is not shown.
    bool anySelectable = false;
    for (int j = 0; j < fields; ++j)
        anySelectable = anySelectable || Selectable(places[j], FieldInfo[j]);
    CodeRepair repair;
    for (int j = 0; j < fields; ++j) {
        EditFieldInfo& field = FieldInfo[j];
        if (IsListType(field.ItemType))
            result = BuildEditList(field, repair);
        else
            LoadFieldValue(field, READ_WRITE_DATA_SET);
        const bool editable = places[j].protection == kFullAccess;
        const bool selectable = Selectable(places[j], field) || (j == 0 && !anySelectable);
        field.Editable = editable;
        if (result >= 0)
            result = DefinePageField(t, j, places[j], editable, selectable);
        if (result < 0)
            return DiscardPage(t, result);
    }
    result = RepairCodes(repair, fields);
    if (result < 0)
        return DiscardPage(t, result);
    *transaction = t;
    return visible;
}
