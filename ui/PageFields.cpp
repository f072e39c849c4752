#include "ui/PageFields.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/ResultCodes.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/ScreenPages.h"
#include "ui/Interface.h"

EditFieldInfo FieldInfo[kMaxPageFields];
// The number of FieldInfo entries in use, which is how far FreePageLists walks.
int PageFieldCount;

namespace {

constexpr int kStaticTexts = 3;
constexpr const char* kAlternateInterfacePrompt = "Alternate Interface:";
constexpr int kPromptBufferSize = 256; // a prompt length is one byte of the page record

// Text field pictures cut to what ValueBuffer holds with its terminator.
char FittedPictures[kMaxPageFields][kValueBufferSize];

// Pages count from 1, the array from 0. The cap keeps the walk in CollectPageFields within
// FieldInfo, since no record yields more than one field.
int PageRecordCount(int page)
{
    const unsigned records = ScreenPageDatabase.Pages[page - 1].ItemsOnPage;
    return records < kMaxPageFields ? static_cast<int>(records) : kMaxPageFields;
}

bool AlternateInterface(int dataSet)
{
    uint32_t productType = 0;
    GetDataItemWord(kProductTypeItem, dataSet, &productType);
    productType &= 0xFFFF;
    return HasAlternateInterface(int(productType));
}

// A picture that is too long is cut in the static slot of field j, so the returned pointer stays
// valid after the call, until field j of a later page needs the slot. Pictures of number and list
// fields are passed on at any length.
const char* FittedPicture(int j, int type, const char* picture)
{
    if (IsNumberType(type) || IsListType(type) || std::strlen(picture) < kValueBufferSize)
        return picture;
    CopyText(FittedPictures[j], picture);
    return FittedPictures[j];
}

// Code types and all others without a case of their own are edited as text. List types do not get
// here, as DefinePageField sends them to vdefenum.
int FieldKind(int type)
{
    switch (type) {
    case UNSIGNED_INT: return kit::FIELD_UNSIGNED16;
    case SIGNED_INT: return kit::FIELD_SIGNED16;
    case UNSIGNED_LONG: return kit::FIELD_UNSIGNED32;
    case HEXADECIMAL: return kit::FIELD_HEX16;
    default: return kit::FIELD_TEXT;
    }
}

} // namespace

bool IsNumberType(int type)
{
    return type == UNSIGNED_INT || type == SIGNED_INT || type == UNSIGNED_LONG || type == HEXADECIMAL;
}

bool IsListType(int type) { return type == ENUMERATED || type == PSEUDO_ENUMERATED; }

bool IsCodeType(int type) { return type == SVC || type == POC; }

int CollectPageFields(int page, int visible, int dataSet, FieldPlace* places)
{
    // The walk ends with the page's own records: a page on which item 101 is
    // not shown has no field beyond its visible items.
    FreePageLists();
    int defined = 0;
    for (int record = 0; record < PageRecordCount(page) && defined < visible + 1; ++record) {
        int item, type, protection;
        FieldPlace place;
        char prompt[kPromptBufferSize];
        const char* picture;
        int result = GetItemDisplayInfo(page, record, &item, &type, &place.row, &place.fieldColumn, &protection, prompt,
                                        &place.promptColumn, &picture);
        if (result < 0)
            return result;
        if (protection == 0)
            continue;
        place.protection = protection;
        EditFieldInfo& field = FieldInfo[defined];
        field = EditFieldInfo{};
        field.ItemNumber = static_cast<int16_t>(item);
        field.ItemType = static_cast<int16_t>(type);
        // The interface prompt takes the place of the record's prompt, at its width.
        const int width = static_cast<int>(std::strlen(prompt));
        if (item == kInterfaceTypeItem && AlternateInterface(dataSet))
            std::snprintf(field.PromptText, sizeof field.PromptText, "%-*.*s", width, width, kAlternateInterfacePrompt);
        else
            CopyText(field.PromptText, prompt);
        field.PictureText = FittedPicture(defined, type, picture);
        places[defined++] = place;
        PageFieldCount = defined;
    }
    return defined;
}

int CreatePageTransaction(kit::TRANSACTION* transaction, int fields, int headingMessage, int page)
{
    kit::TRANSACTION t = kit::vpreload(fields, kStaticTexts);
    int result = KitHandleResult(t);
    if (result < 0)
        return result;
    const char* heading;
    const char* status;
    result = GetTextString(headingMessage, &heading);
    if (result >= 0)
        result = GetTextString(MSG_STATUS_LABEL, &status);
    if (result < 0) {
        kit::vfree(t);
        return result;
    }
    FormatText(PageStr, heading, {page});
    CopyText(StatusStr, status);
    StatusLength = static_cast<int>(std::strlen(StatusStr)) + 1;
    const int calls[] = {
        kit::vdefatsa(t, 0, 1, 0, MainHeaderLine, COLOUR_MAIN),
        kit::vdefatsa(t, 1, 2, 0, PageStr, COLOUR_MAIN),
        kit::vdefatsa(t, 2, 0, kStatusColumn, StatusStr, COLOUR_MAIN),
        kit::vdefslot(t, kit::SLOT_PROMPT_CURRENT, COLOUR_PROMPT),
        kit::vdefslot(t, kit::SLOT_PROMPT_OTHER, COLOUR_PROMPT),
        kit::vdefslot(t, kit::SLOT_CONTENT_OTHER, COLOUR_CONTENT),
        kit::vdefslot(t, kit::SLOT_CONTENT_CURRENT, COLOUR_CONTENT),
        kit::vdefslot(t, kit::SLOT_CONTENT_EDITING, COLOUR_CONTENT),
    };
    for (int call : calls) {
        result = KitResult(call);
        if (result < 0) {
            kit::vfree(t);
            return result;
        }
    }
    *transaction = t;
    return 0;
}

int DefinePageField(kit::TRANSACTION t, int j, const FieldPlace& place, bool editable, bool selectable)
{
    EditFieldInfo& field = FieldInfo[j];
    int result = IsListType(field.ItemType)
                     ? kit::vdefenum(t, j, place.row, place.promptColumn, field.PromptText, place.fieldColumn,
                                     field.EnumTextList, field.ValueBuffer)
                     : kit::vdeffld(t, j, FieldKind(field.ItemType), place.row, place.promptColumn, field.PromptText,
                                    place.fieldColumn, field.PictureText, field.ValueBuffer);
    result = KitResult(result);
    const std::pair<int, bool> options[] = {
        {kit::OPT_SKIP, false},
        {kit::OPT_MANDATORY, false},
        {kit::OPT_NOECHO, false},
        {kit::OPT_USEPREVIOUS, false},
        {kit::OPT_USEEXTERNAL, true},
        {kit::OPT_REFRESH, true},
        {kit::OPT_RIGHTJUSTIFY, IsNumberType(field.ItemType)},
        {kit::OPT_EDITENABLE, editable},
        {kit::OPT_SELECT, selectable},
        {kit::OPT_STRIP, !IsCodeType(field.ItemType)},
    };
    for (const auto& [option, on] : options) {
        if (result < 0)
            return result;
        result = KitResult(kit::vfldopt(t, j, option, on ? 1 : 0));
    }
    return result;
}

// Clearing the pointers and the count makes a repeated call do nothing, so CollectPageFields can
// call it before every page, including after DiscardPage.
void FreePageLists()
{
    for (int j = 0; j < PageFieldCount; ++j) {
        EditFieldInfo& field = FieldInfo[j];
        delete[] field.EnumTextList;
        delete[] field.ListValues;
        field.EnumTextList = nullptr;
        field.ListValues = nullptr;
    }
    PageFieldCount = 0;
}

// Hands result back unchanged, so that a caller can clean up and return its error in one
// statement.
int DiscardPage(kit::TRANSACTION t, int result)
{
    FreePageLists();
    kit::vfree(t);
    return result;
}
