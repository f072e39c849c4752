/*
 * Runs a transaction's read: vread checks the layout, loads and draws the fields, then gives each
 * key the filter lets through to Act until one ends the read, and End closes it. Cursor keys go
 * through Move, which has Leave store and validate the current field before Arrive resets the
 * editor on the next. Callbacks may call vsetfld or vfldrfsh meanwhile, so window marks a read in
 * progress, active marks that a current field is being edited, and t.current is read again after a
 * callback.
 */
#include "platform/bios/KeyCodes.h"
#include "platform/kit/FieldData.h"
#include "platform/kit/FieldEditor.h"
#include "platform/kit/FieldOrder.h"
#include "platform/kit/FormDisplay.h"
#include "platform/kit/KitState.h"
#include "platform/kit/Transaction.h"

#include <algorithm>
#include <cstring>

namespace kit {
namespace {

constexpr int kGoOn = 1; // a key was handled and the read goes on

Field& Current(Transaction& t) { return t.fields[size_t(t.current)]; }

// The cursor comes to field index: at its start, nothing typed yet.
void Arrive(Transaction& t, int index)
{
    t.current = index;
    t.cursor = 0;
    t.changed = false;
    t.clearOnType = Current(t).Option(OPT_RIGHTJUSTIFY);
    DrawField(t, index);
    ShowCursor(t);
}

// Undefined fields are looked for first, so the later checks see only defined ones. In 80 columns
// a picture 10 wide fits at column 70; column 71 gives KIT_BAD_PICTURE and column 80
// KIT_BAD_POSITION.
int CheckLayout(const Transaction& t, const Window* w)
{
    for (const Field& f : t.fields)
        if (!f.defined)
            return KIT_NO_FIELDS;
    for (const Field& f : t.fields) {
        if (f.row >= w->rows || f.fieldColumn >= w->columns || (!f.prompt.empty() && f.promptColumn >= w->columns))
            return KIT_BAD_POSITION;
        if (f.fieldColumn + int(f.picture.size()) > w->columns)
            return KIT_BAD_PICTURE;
    }
    for (const StaticText& s : t.statics)
        if (s.defined && (s.row >= w->rows || s.column >= w->columns))
            return KIT_BAD_POSITION;
    return KIT_OK;
}

// The cursor stays in the current field, drawn as its routine left it.
bool Stay(Transaction& t)
{
    t.cursor = std::min(t.cursor, int(Current(t).placeholders.size()));
    DrawField(t, t.current);
    ShowCursor(t);
    return false;
}

// Leaving the current field: its data written and the field validation asked.
// An empty mandatory field beeps; a number that does not fit its type goes to
// the refusal routine (a beep without one), and its data stays as it was.
bool Leave(Transaction& t)
{
    Field& f = Current(t);
    if (f.Option(OPT_MANDATORY) && IsBlank(f)) {
        vbeep();
        return false;
    }
    if (!StoreText(f)) {
        if (!t.refuse) {
            vbeep();
            return false;
        }
        if (t.refuse(&t) == 0)
            return Stay(t);
    } else if (t.fieldValidate && t.fieldValidate(&t) == 0) {
        return Stay(t);
    }
    // Shows the stored data in its normal form. When the refusal routine let the operator leave,
    // this replaces the refused number with the old value.
    LoadText(Current(t));
    return true;
}

void Move(Transaction& t, int target)
{
    if (target < 0 || target == t.current || !Leave(t))
        return;
    // Read after Leave, whose routines may have changed current. The new current is set before the
    // draw so that the previous field is drawn as one that is not current.
    int previous = t.current;
    t.current = target;
    DrawField(t, previous);
    Arrive(t, target);
}

// The transaction completes when the current field can be left and the
// transaction validation agrees.
bool Complete(Transaction& t)
{
    if (!Leave(t))
        return false;
    if (t.transactionValidate && t.transactionValidate(&t) == 0) {
        // Starts over in whichever field the routine left current, so it can choose one with
        // vsetfld.
        Arrive(t, t.current);
        return false;
    }
    return true;
}

void StepList(Transaction& t, Field& f)
{
    // With 3 texts, index 2 goes back to 0. The text is then padded to the picture's width so that
    // it covers a longer entry shown before.
    f.listIndex = (f.listIndex + 1) % f.textCount;
    std::string text = f.texts[f.listIndex];
    text.resize(f.picture.size(), ' ');
    f.text = text;
    t.changed = true;
}

// Acts on one key: KIT_OK (completed), KIT_ESCAPE, or kGoOn.
int Act(Transaction& t, int key)
{
    if (key == TransactionCompleteKey)
        return Complete(t) ? KIT_OK : kGoOn;
    Field& f = Current(t);
    switch (key) {
    case KEY_ESCAPE:
        if (t.cancel)
            t.cancel(&t);
        // Esc does not go through Leave; reading the data back is what drops the typing.
        LoadText(Current(t));
        return KIT_ESCAPE;
    case KEY_F1:
        if (t.help)
            t.help(&t);
        ShowCursor(t);
        return kGoOn;
    case KEY_ENTER: {
        int next = NextSelectable(t, t.current, 1, false);
        if (next < 0)
            return Complete(t) ? KIT_OK : kGoOn;
        Move(t, next);
        return kGoOn;
    }
    case KEY_TAB: Move(t, NextSelectable(t, t.current, 1, true)); return kGoOn;
    case KEY_SHIFT_TAB: Move(t, NextSelectable(t, t.current, -1, true)); return kGoOn;
    case KEY_UP: Move(t, NearestOnAnotherRow(t, -1)); return kGoOn;
    case KEY_DOWN: Move(t, NearestOnAnotherRow(t, 1)); return kGoOn;
    case KEY_INSERT: t.insert = !t.insert; return kGoOn;
    default: break;
    }
    if (!f.Option(OPT_EDITENABLE))
        return kGoOn;
    if (f.type == kListField) {
        if (key == KEY_SPACE)
            StepList(t, f);
        else if (key > KEY_SPACE && key <= 0xFF)
            vbeep();
    } else if (!EditField(t, f, key)) {
        return kGoOn;
    }
    DrawField(t, t.current);
    ShowCursor(t);
    return kGoOn;
}

// Writes a field's kit copy of its data back to the caller's buffer.
void WriteBack(Field& f)
{
    size_t size = DataSize(f);
    // Copies a text only through its terminator: "AB" writes 3 bytes and leaves the rest of the
    // caller's buffer alone. The limit of size - 1 keeps the copy within size when no terminator
    // is found.
    if (f.type == FIELD_TEXT)
        size = strnlen(reinterpret_cast<const char*>(f.copy.data()), size - 1) + 1;
    std::memcpy(f.external, f.copy.data(), size);
}

// Ends a read (or a read that could not start, without a window).
int End(Transaction* t, int release, int result)
{
    if (t->active) {
        t->active = false;
        DrawField(*t, t->current);
    }
    for (Field& f : t->fields) {
        // Without a window the read never started, so no previous text is kept and nothing is
        // written back.
        if (!t->window)
            break;
        f.previousText = f.text;
        f.hasPrevious = true;
        if (result == KIT_OK && !f.Option(OPT_USEEXTERNAL))
            WriteBack(f);
    }
    // Cleared before vfree, which does not free a transaction while it is read.
    t->window = nullptr;
    if (release)
        vfree(t);
    return result;
}

} // namespace

int vread(TRANSACTION t, WINDOWPTR w, int release)
{
    // A callback cannot start a second read of the same transaction. This failure returns without
    // End, so release is ignored.
    if (!IsTransaction(t) || t->window)
        return Fail(KIT_BAD_TRANSACTION);
    int error = IsWindow(w) ? CheckLayout(*t, w) : KIT_BAD_WINDOW;
    if (error != KIT_OK)
        return End(t, release, Fail(error));
    t->window = w;
    t->insert = false;
    t->active = false;
    for (Field& f : t->fields) {
        if (f.Option(OPT_USEPREVIOUS) && f.hasPrevious)
            f.text = f.previousText;
        else
            LoadText(f);
    }
    for (const StaticText& s : t->statics)
        if (s.defined)
            PutCells(w, s.row, s.column, s.text, s.entry);
    for (int i = 0; i < int(t->fields.size()); ++i)
        DrawField(*t, i);
    int first = NextSelectable(*t, -1, 1, false);
    if (first < 0)
        return End(t, release, KIT_OK);
    // Both are set before the set routine runs, so that vsetfld works in it as in any later
    // callback; Arrive then follows its choice.
    t->current = first;
    t->active = true;
    if (t->set)
        t->set(t);
    Arrive(*t, t->current);
    for (;;) {
        int key = vgetkey(t->idle);
        if (t->filter && (key = t->filter(t, key)) < 0)
            continue;
        int result = Act(*t, key);
        if (result != kGoOn)
            return End(t, release, result);
    }
}

int vfldrfsh(TRANSACTION t)
{
    if (!IsTransaction(t))
        return Fail(KIT_BAD_TRANSACTION);
    for (Field& f : t->fields)
        if (f.defined && f.Option(OPT_REFRESH))
            LoadText(f);
    if (!t->window)
        return KIT_OK;
    for (int i = 0; i < int(t->fields.size()); ++i)
        DrawField(*t, i);
    // Only a reloaded current field starts over; otherwise typing and editor cursor stay, and just
    // the hardware cursor is put back.
    if (t->active && Current(*t).Option(OPT_REFRESH))
        Arrive(*t, t->current);
    ShowCursor(*t);
    return KIT_OK;
}

// Moves without Leave, so the data of the field left is not written and no validation is asked. A
// choice made before vread does not last, because vread sets current again.
int vsetfld(TRANSACTION t, int field)
{
    if (!IsTransaction(t))
        return Fail(KIT_BAD_TRANSACTION);
    if (field < 0 || field >= int(t->fields.size()) || !t->fields[size_t(field)].defined)
        return Fail(KIT_BAD_FIELD);
    if (!t->fields[size_t(field)].Selectable())
        return KIT_OK;
    int previous = t->current;
    t->current = field;
    if (t->active) {
        DrawField(*t, previous);
        Arrive(*t, field);
    }
    return KIT_OK;
}

} // namespace kit
