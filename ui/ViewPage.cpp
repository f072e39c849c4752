// The view page: the read-only data set shown with nothing to enter; a list
// item shows the text of its value alone.
#include <new>

#include "core/MessageNumbers.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/BodgeTable.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/ScreenPages.h"
#include "dataset/Validation.h"
#include "ui/PageFields.h"

namespace {

// The text of the item's value in the read-only set, or "???" when the value
// is out of range or has no text.
const char* ValueText(int item)
{
    if (RangeCheckDataItem(READ_ONLY_DATA_SET, item, 0, 0) < 0)
        return kUnknownValueText;
    uint32_t value = 0;
    GetDataItemWord(item, READ_ONLY_DATA_SET, &value);
    // Product types take their names from GetProductTypeString, not from an enum table.
    if (item == kProductTypeItem) {
        const char* name;
        return GetProductTypeString(static_cast<int>(value & 0xFFFF), &name) < 0 ? kUnknownValueText : name;
    }
    const EnumValueTable* table = nullptr;
    const int count = GetEnumValues(item, &table, READ_ONLY_DATA_SET);
    // A negative count skips the loop, so a failed lookup also ends in the unknown text.
    for (int k = 0; k < count; ++k)
        if (table[k].Value == (value & 0xFFFF)) {
            const char* text;
            GetTextString(static_cast<int>(table[k].TextIndex), &text);
            return text;
        }
    return kUnknownValueText;
}

int BuildViewList(EditFieldInfo& field)
{
    if (field.ItemNumber != kProductTypeItem) {
        const EnumValueTable* table = nullptr;
        // Looked up here only for its error: ValueText would hide a failure behind the unknown
        // text, while this stops the page.
        const int count = GetEnumValues(field.ItemNumber, &table, READ_ONLY_DATA_SET);
        if (count < 0)
            return count;
    }
    // One slot for the text and one for the closing null.
    field.EnumTextList = new (std::nothrow) const char*[2];
    if (!field.EnumTextList)
        return RESULT_NO_MEMORY;
    field.EnumTextList[0] = ValueText(field.ItemNumber);
    field.EnumTextList[1] = nullptr;
    field.ListCount = 1;
    LoadFieldValue(field, READ_ONLY_DATA_SET);
    return 0;
}

} // namespace

int BuildViewPage(kit::TRANSACTION* transaction, int page)
{
    const int visible = VisibleItemsOnPage(page);
    if (visible < 1)
        return visible;
    FieldPlace places[kMaxPageFields];
    const int fields = CollectPageFields(page, visible, READ_ONLY_DATA_SET, places);
    if (fields < 1)
        return fields;
    kit::TRANSACTION t = nullptr;
    int result = CreatePageTransaction(&t, fields, MSG_VIEW_PAGE_HEADING, page);
    if (result < 0)
        return result;
    for (int j = 0; j < fields; ++j) {
        EditFieldInfo& field = FieldInfo[j];
        if (IsListType(field.ItemType))
            result = BuildViewList(field);
        else
            LoadFieldValue(field, READ_ONLY_DATA_SET);
        if (result >= 0)
            result = DefinePageField(t, j, places[j], false, false);
        if (result < 0)
            return DiscardPage(t, result);
    }
    *transaction = t;
    return visible;
}
