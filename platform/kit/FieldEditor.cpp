/*
 * Edits a field's text in place, one key at a time. Positions are placeholder indexes, which At
 * maps to picture positions, so literals are never overwritten. EditField passes characters to
 * Type and handles cursor and deletion keys itself; both work on the transaction's cursor,
 * clearOnType and changed.
 */
#include "platform/kit/FieldEditor.h"

#include "platform/bios/KeyCodes.h"
#include "platform/kit/Keys.h"
#include "platform/kit/Picture.h"

#include <algorithm>

namespace kit {
namespace {

// The index must be below Count. The cursor may equal Count, so callers test it first.
char& At(Field& f, int index) { return f.text[size_t(f.placeholders[size_t(index)])]; }

int Count(const Field& f) { return int(f.placeholders.size()); }

// The placeholders from index on move one to the left; the last becomes blank.
void CloseGap(Field& f, int index)
{
    for (int i = index; i + 1 < Count(f); ++i)
        At(f, i) = At(f, i + 1);
    At(f, Count(f) - 1) = ' ';
}

// After the last non-blank placeholder.
int EndOfText(Field& f)
{
    int end = Count(f);
    while (end > 0 && At(f, end - 1) == ' ')
        --end;
    return end;
}

// The key is judged before anything is cleared or shifted, so a refused one leaves the text and
// clearOnType as they were.
void Type(Transaction& t, Field& f, int key)
{
    int count = Count(f);
    int index = t.clearOnType ? 0 : t.cursor;
    int character = index < count ? AcceptedCharacter(f.picture[size_t(f.placeholders[size_t(index)])], key,
                                                      f.type == FIELD_HEX16)
                                  : -1;
    if (character < 0 || (t.insert && !t.clearOnType && At(f, count - 1) != ' ')) {
        vbeep(); // refused, or a full field in insert mode
        return;
    }
    if (t.clearOnType) {
        for (int i = 0; i < count; ++i)
            At(f, i) = ' ';
        t.clearOnType = false;
    } else if (t.insert) {
        // Runs from the right so that no character is overwritten before it is copied: X inserted
        // at 1 in "AB " gives "AXB". The last placeholder is known to be blank here.
        for (int i = count - 1; i > index; --i)
            At(f, i) = At(f, i - 1);
    }
    At(f, index) = char(character);
    t.cursor = index + 1;
    t.changed = true;
}

} // namespace

int CursorPosition(const Transaction& t, const Field& f)
{
    if (t.cursor < Count(f))
        return f.placeholders[size_t(t.cursor)];
    // For the picture "99/9" the placeholders are 0, 1 and 3, and a cursor of 3 gives position 4.
    return f.placeholders.back() + 1;
}

bool EditField(Transaction& t, Field& f, int key)
{
    if (key >= 0x20 && key <= 0xFF) {
        Type(t, f, key);
        return true;
    }
    switch (key) {
    case KEY_LEFT: t.cursor = std::max(t.cursor - 1, 0); break;
    case KEY_RIGHT: t.cursor = std::min(t.cursor + 1, Count(f)); break;
    case KEY_HOME: t.cursor = 0; break;
    case KEY_END: t.cursor = EndOfText(f); break;
    case KEY_BACKSPACE:
        if (t.cursor > 0) {
            CloseGap(f, --t.cursor);
            t.changed = true;
        }
        break;
    case KEY_DELETE:
        if (t.cursor < Count(f)) {
            CloseGap(f, t.cursor);
            t.changed = true;
        }
        break;
    default: return false;
    }
    t.clearOnType = false; // the operator edits what is there
    return true;
}

} // namespace kit
