// Internal state of a data-entry transaction, shared by its parts.
#pragma once

#include "platform/kit/Form.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

constexpr int kOptionCount = OPT_STRIP + 1;
constexpr int kSlotCount = SLOT_CONTENT_EDITING + 1;
constexpr int kListField = 0; // the type of a list field (no FieldType has 0)

struct Field {
    bool defined = false;
    int type = 0;
    int row = 0, promptColumn = 0, fieldColumn = 0;
    std::string prompt;
    // One character per cell of the field: placeholders and literals; a
    // list field's picture is all X, as wide as its longest text.
    std::string picture;
    std::vector<int> placeholders;      // the picture positions of the placeholders
    const char* const* texts = nullptr; // list field
    int textCount = 0;
    void* external = nullptr;  // the caller's data
    std::vector<uint8_t> copy; // the data while OPT_USEEXTERNAL is 0
    bool options[kOptionCount] = {};
    std::string text;         // the contents, as wide as the picture
    std::string previousText; // the contents when the last read ended
    bool hasPrevious = false;
    int listIndex = 0;

    bool Option(int option) const { return options[option]; }
    void* Data() { return Option(OPT_USEEXTERNAL) ? external : copy.data(); }
    bool Selectable() const { return Option(OPT_SELECT) && !Option(OPT_SKIP); }
    bool IsNumber() const { return type != kListField && type != FIELD_TEXT; }
};

struct StaticText {
    bool defined = false;
    int row = 0, column = 0;
    std::string text;
    int entry = 0;
};

struct Transaction {
    std::vector<Field> fields;
    std::vector<StaticText> statics;
    int slots[kSlotCount] = {};
    IdleRoutine idle = nullptr;
    TransactionRoutine help = nullptr, set = nullptr, fieldValidate = nullptr, refuse = nullptr, cancel = nullptr,
                       transactionValidate = nullptr;
    KeyRoutine filter = nullptr;
    int current = 0;
    WINDOWPTR window = nullptr; // while a read runs
    bool active = false;        // the cursor is in field `current`
    bool insert = false;
    // The current field's editing: the cursor (placeholder index, up to the
    // count of placeholders: after the last one), whether it was changed since
    // the cursor came, and whether the next character typed clears it first.
    int cursor = 0;
    bool changed = false;
    bool clearOnType = false;
};

bool IsTransaction(TRANSACTION t);
void FreeAllTransactions();

} // namespace kit
