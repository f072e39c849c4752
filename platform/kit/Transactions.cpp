#include "platform/kit/FieldData.h"
#include "platform/kit/KitState.h"
#include "platform/kit/Picture.h"
#include "platform/kit/Transaction.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kit {
namespace {

constexpr int kMaxFields = 255;
constexpr int kMaxStatics = 255;

std::vector<Transaction*>& Live()
{
    static std::vector<Transaction*> live;
    return live;
}

// The defined field `field` of a live transaction, or null with the error in *error.
Field* DefinedField(TRANSACTION t, int field, int* error)
{
    *error = !IsTransaction(t)                             ? KIT_BAD_TRANSACTION
             : field < 0 || field >= int(t->fields.size()) ? KIT_BAD_FIELD
             : !t->fields[size_t(field)].defined           ? KIT_BAD_FIELD
                                                           : KIT_OK;
    return *error == KIT_OK ? &t->fields[size_t(field)] : nullptr;
}

// Checks what every field definition has; KIT_OK or the error.
int CheckDefinition(TRANSACTION t, int field, int row, int promptColumn, int fieldColumn, const void* data)
{
    if (!IsTransaction(t))
        return KIT_BAD_TRANSACTION;
    if (field < 0 || field >= int(t->fields.size()))
        return KIT_BAD_FIELD;
    // Only negative positions are refused here; the far limits depend on the window, which is not
    // known until vread checks the layout.
    if (row < 0 || promptColumn < 0 || fieldColumn < 0)
        return KIT_BAD_POSITION;
    return data ? KIT_OK : KIT_BAD_ARGUMENT;
}

void Define(Field& f, int type, int row, int promptColumn, const char* prompt, int fieldColumn, std::string picture,
            void* data, const char* const* texts = nullptr, int textCount = 0)
{
    // Starting from a fresh Field means that a redefinition drops the earlier options, the kit's
    // copy of the data and the previous contents.
    f = Field();
    f.texts = texts;
    f.textCount = textCount;
    f.defined = true;
    f.type = type;
    f.row = row;
    f.promptColumn = promptColumn;
    f.fieldColumn = fieldColumn;
    f.prompt = prompt ? prompt : "";
    f.picture = std::move(picture);
    f.placeholders = PlaceholderPositions(f.picture);
    f.external = data;
    // The other options stay off. The caller's data is used directly until OPT_USEEXTERNAL is
    // turned off.
    for (int option : {OPT_USEEXTERNAL, OPT_REFRESH, OPT_EDITENABLE, OPT_SELECT, OPT_STRIP})
        f.options[option] = true;
    // Comes last because the field has to be complete before its text is made.
    LoadText(f);
}

bool ValidType(int type)
{
    return type == FIELD_SIGNED16 || type == FIELD_UNSIGNED16 || type == FIELD_UNSIGNED32 || type == FIELD_HEX16 ||
           type == FIELD_TEXT;
}

} // namespace

// A value the keyboard never gives (its codes are 16-bit).
const int TransactionCompleteKey = 0x10000;

bool IsTransaction(TRANSACTION t)
{
    const std::vector<Transaction*>& live = Live();
    // Only addresses are compared and t is not followed, so a handle already freed can be tested.
    return t && std::find(live.begin(), live.end(), t) != live.end();
}

void FreeAllTransactions()
{
    for (Transaction* t : Live())
        delete t;
    Live().clear();
}

TRANSACTION vpreload(int fields, int statics)
{
    if (fields < 0 || fields > kMaxFields || statics < 0 || statics > kMaxStatics)
        return FailNull<Transaction>(KIT_BAD_ARGUMENT);
    Transaction* t = new (std::nothrow) Transaction;
    if (!t)
        return FailNull<Transaction>(KIT_NO_MEMORY);
    t->fields.resize(size_t(fields));
    t->statics.resize(size_t(statics));
    Live().push_back(t);
    return t;
}

int vfree(TRANSACTION t)
{
    // A window is set while a read runs, so a callback cannot free the transaction under it.
    if (!IsTransaction(t) || t->window)
        return Fail(KIT_BAD_TRANSACTION);
    std::vector<Transaction*>& live = Live();
    live.erase(std::find(live.begin(), live.end(), t));
    delete t;
    return KIT_OK;
}

int vdefatsa(TRANSACTION t, int index, int row, int column, const char* text, int entry)
{
    if (!IsTransaction(t))
        return Fail(KIT_BAD_TRANSACTION);
    if (index < 0 || index >= int(t->statics.size()))
        return Fail(KIT_BAD_FIELD);
    if (row < 0 || column < 0)
        return Fail(KIT_BAD_POSITION);
    if (!text || !ValidEntry(entry))
        return Fail(KIT_BAD_ARGUMENT);
    StaticText& s = t->statics[size_t(index)];
    s.defined = true;
    s.row = row;
    s.column = column;
    // The text is copied, unlike field data, and cut to the widest window allowed.
    s.text.assign(text, strnlen(text, size_t(kMaxWindowColumns)));
    s.entry = entry;
    return KIT_OK;
}

int vdeffld(TRANSACTION t, int field, int type, int row, int promptColumn, const char* prompt, int fieldColumn,
            const char* picture, void* data)
{
    int error = CheckDefinition(t, field, row, promptColumn, fieldColumn, data);
    if (error == KIT_OK && !ValidType(type))
        error = KIT_BAD_ARGUMENT;
    if (error == KIT_OK &&
        (!picture || PlaceholderPositions(picture).empty() || std::strlen(picture) > size_t(kMaxWindowColumns)))
        error = KIT_BAD_PICTURE;
    if (error != KIT_OK)
        return Fail(error);
    Define(t->fields[size_t(field)], type, row, promptColumn, prompt, fieldColumn, picture, data);
    return KIT_OK;
}

int vdefenum(TRANSACTION t, int field, int row, int promptColumn, const char* prompt, int fieldColumn,
             const char* const* texts, void* data)
{
    int error = CheckDefinition(t, field, row, promptColumn, fieldColumn, data);
    if (error == KIT_OK && !texts)
        error = KIT_BAD_ARGUMENT;
    if (error == KIT_OK && !texts[0])
        error = KIT_NO_ENTRIES;
    if (error != KIT_OK)
        return Fail(error);
    // "Yes", "No" and "Maybe" give count 3 and width 5, so the picture is "XXXXX". Starting at 1
    // gives a list of empty texts one cell.
    size_t width = 1;
    int count = 0;
    for (; texts[count]; ++count)
        width = std::max(width, strnlen(texts[count], size_t(kMaxWindowColumns)));
    Define(t->fields[size_t(field)], kListField, row, promptColumn, prompt, fieldColumn, std::string(width, 'X'), data,
           texts, count);
    return KIT_OK;
}

int vfldopt(TRANSACTION t, int field, int option, int on)
{
    int error;
    Field* f = DefinedField(t, field, &error);
    if (!f)
        return Fail(error);
    if (option < 0 || option >= kOptionCount || (on != 0 && on != 1))
        return Fail(KIT_BAD_ARGUMENT);
    // The copy has to be filled before the option changes, since Data() then switches to it.
    // Turning the option off a second time keeps the copy as it is.
    if (option == OPT_USEEXTERNAL && !on && f->Option(OPT_USEEXTERNAL)) {
        size_t size = DataSize(*f);
        f->copy.assign(size, 0);
        // The caller's string is read only up to its terminator; the zero fill above supplies the
        // one in the copy.
        if (f->type == FIELD_TEXT)
            std::memcpy(f->copy.data(), f->external, strnlen(static_cast<const char*>(f->external), size - 1));
        else
            std::memcpy(f->copy.data(), f->external, size);
    }
    f->options[option] = on == 1;
    return KIT_OK;
}

int vdefslot(TRANSACTION t, int slot, int entry)
{
    if (!IsTransaction(t))
        return Fail(KIT_BAD_TRANSACTION);
    if (slot < 0 || slot >= kSlotCount || !ValidEntry(entry))
        return Fail(KIT_BAD_ARGUMENT);
    t->slots[slot] = entry;
    return KIT_OK;
}

namespace {
template <typename Routine>
int SetRoutine(TRANSACTION t, Routine Transaction::*member, Routine routine)
{
    if (!IsTransaction(t))
        return Fail(KIT_BAD_TRANSACTION);
    t->*member = routine;
    return KIT_OK;
}
} // namespace

int defidle(TRANSACTION t, IdleRoutine idle) { return SetRoutine(t, &Transaction::idle, idle); }
int dethelp(TRANSACTION t, TransactionRoutine help) { return SetRoutine(t, &Transaction::help, help); }
int detrpkey(TRANSACTION t, KeyRoutine filter) { return SetRoutine(t, &Transaction::filter, filter); }
int detset(TRANSACTION t, TransactionRoutine set) { return SetRoutine(t, &Transaction::set, set); }
int defvalfn(TRANSACTION t, TransactionRoutine validate)
{
    return SetRoutine(t, &Transaction::fieldValidate, validate);
}
int detrefuse(TRANSACTION t, TransactionRoutine refuse) { return SetRoutine(t, &Transaction::refuse, refuse); }
int detcancel(TRANSACTION t, TransactionRoutine cancel) { return SetRoutine(t, &Transaction::cancel, cancel); }
int detvalid(TRANSACTION t, TransactionRoutine validate)
{
    return SetRoutine(t, &Transaction::transactionValidate, validate);
}

int vcurfld(TRANSACTION t) { return IsTransaction(t) ? t->current : Fail(KIT_BAD_TRANSACTION); }

int vfldcount(TRANSACTION t)
{
    if (!IsTransaction(t))
        return Fail(KIT_BAD_TRANSACTION);
    // Counts the defined fields, which can be fewer than vpreload reserved.
    return int(std::count_if(t->fields.begin(), t->fields.end(), [](const Field& f) { return f.defined; }));
}

int vfldrow(TRANSACTION t, int field)
{
    int error;
    Field* f = DefinedField(t, field, &error);
    return f ? f->row : Fail(error);
}

int vfldselectable(TRANSACTION t, int field)
{
    int error;
    Field* f = DefinedField(t, field, &error);
    return f ? (f->Selectable() ? 1 : 0) : Fail(error);
}

WINDOWPTR vtxwindow(TRANSACTION t)
{
    if (!IsTransaction(t))
        return FailNull<Window>(KIT_BAD_TRANSACTION);
    // Null is also the ordinary answer when no read is running.
    return t->window;
}

} // namespace kit
