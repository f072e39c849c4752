// The edit screen's keys: which move between fields, which end the screen for
// the command loop, and which characters each kind of field takes.
#include <cctype>

#include "core/MessageNumbers.h"
#include "database/DataItems.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/bios/KeyCodes.h"
#include "platform/kit/Keys.h"
#include "ui/PageFields.h"
#include "ui/StatusLine.h"

namespace {

constexpr int kIgnore = -1;

bool ValidField(int field) { return field >= 0 && field < PageFieldCount; }

// Whether a selectable field follows (step 1) or precedes (step -1) the
// current one on its row, looking only while the fields stay on that row.
bool SelectableOnRow(kit::TRANSACTION t, int current, int step)
{
    const int row = kit::vfldrow(t, current);
    for (int field = current + step; ValidField(field) && kit::vfldrow(t, field) == row; field += step)
        if (kit::vfldselectable(t, field))
            return true;
    return false;
}

// Whether any selectable field lies on a row above (step -1) or below (step 1).
bool SelectableOffRow(kit::TRANSACTION t, int current, int step)
{
    const int row = kit::vfldrow(t, current);
    for (int field = current + step; ValidField(field); field += step) {
        const int other = kit::vfldrow(t, field);
        if ((step < 0 ? other < row : other > row) && kit::vfldselectable(t, field))
            return true;
    }
    return false;
}

bool EditableProductType(const EditFieldInfo& field, bool editable)
{
    return field.ItemNumber == kProductTypeItem && editable;
}

// A list field of the product type has its product as its only entry.
bool AcceptsCharacter(const EditFieldInfo& field, int key)
{
    if (key > 0xFF)
        return false;
    switch (field.ItemType) {
    case UNSIGNED_INT:
    case SIGNED_INT:
    case UNSIGNED_LONG: return std::isdigit(key) || key == '+' || key == '-' || key == ' ';
    case HEXADECIMAL: return std::isxdigit(key) || key == '+' || key == '-' || key == ' ';
    case ENUMERATED:
    case PSEUDO_ENUMERATED: return key == ' ' && field.ItemNumber != kProductTypeItem;
    default: return key >= 0x20 && key <= 0x7E;
    }
}

bool IsTextField(const EditFieldInfo& field)
{
    return field.ItemType == CHAR_STRING || field.ItemType == SVC || field.ItemType == POC;
}

// A character typed into a text field that the field cannot store (beyond 7Eh,
// or one code page 437 lacks) is not dropped in silence: a beep and a status
// text say so.
int RefuseCharacter()
{
    kit::vbeep();
    const char* text;
    if (GetTextString(MSG_CHARACTER_NOT_STORED, &text) == 0)
        DisplayStatus(text);
    return kIgnore;
}

bool UnstorableCharacter(int key) { return key == KEY_NOT_IN_CODE_PAGE || (key >= 0x80 && key <= 0xFF); }

// A key that moves the cursor to another field. A product type typed in
// shows other items: the field is left by ending the screen as Enter does,
// so that the page is built again for the new product.
int MoveKey(const EditFieldInfo& field, int key)
{
    if (field.ItemNumber != kProductTypeItem || !FieldModified)
        return key;
    LastEditKey = KEY_ENTER;
    return kit::TransactionCompleteKey;
}

} // namespace

int EditKeyFilter(kit::TRANSACTION t, int key)
{
    ClearStatus();
    LastEditKey = key;
    const int current = kit::vcurfld(t);
    if (!ValidField(current))
        return key == KEY_ESCAPE || key == KEY_F1 ? key : kIgnore;
    const EditFieldInfo& field = FieldInfo[current];
    const bool editable = field.Editable != 0;
    switch (key) {
    case KEY_BACKSPACE:
    case KEY_F1:
    case KEY_HOME:
    case KEY_END:
    case KEY_DELETE: return key;
    case KEY_ESCAPE: FieldModified = 0; return key;
    case KEY_TAB:
    case KEY_RIGHT:
    case KEY_CTRL_RIGHT: return SelectableOnRow(t, current, 1) ? MoveKey(field, KEY_TAB) : kIgnore;
    case KEY_SHIFT_TAB:
    case KEY_LEFT:
    case KEY_CTRL_LEFT: return SelectableOnRow(t, current, -1) ? MoveKey(field, KEY_SHIFT_TAB) : kIgnore;
    case KEY_UP: return SelectableOffRow(t, current, -1) ? MoveKey(field, key) : kIgnore;
    case KEY_DOWN: return SelectableOffRow(t, current, 1) ? MoveKey(field, key) : kIgnore;
    case KEY_F2:
    case KEY_F3:
        // A field that cannot be edited is never stepped, nor one typed into.
        if (editable && !FieldModified && (IsNumberType(field.ItemType) || field.ItemNumber == kProductTypeItem))
            return kit::TransactionCompleteKey;
        return kIgnore;
    case KEY_F8: return EditableProductType(field, editable) ? kit::TransactionCompleteKey : kIgnore;
    case KEY_ENTER:
    case KEY_F4:
    case KEY_F5:
    case KEY_F6:
    case KEY_F9:
    case KEY_F10:
    case KEY_PAGE_UP:
    case KEY_PAGE_DOWN:
    case KEY_SHIFT_F2:
    case KEY_SHIFT_F3:
    case KEY_SHIFT_F4:
    case KEY_SHIFT_F5:
    case KEY_SHIFT_F6:
    case KEY_SHIFT_F7:
    case KEY_SHIFT_F9:
    case KEY_ALT_F8: return kit::TransactionCompleteKey;
    case KEY_CTRL_PRTSC: return FieldModified ? kIgnore : kit::TransactionCompleteKey;
    default:
        if (editable && IsTextField(field) && UnstorableCharacter(key))
            return RefuseCharacter();
        if (!editable || !AcceptsCharacter(field, key))
            return kIgnore;
        FieldModified = 1;
        return key;
    }
}
