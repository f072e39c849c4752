// The field editor: keys that edit the current field's contents (internal).
#pragma once

#include "platform/kit/Transaction.h"

namespace kit {

// Acts on an editing key in the current field (edit-enabled, not a list):
// Left, Right, Home, End, Backspace, Del, or a character. Returns false when
// the key is none of these. A character the placeholder refuses beeps. In a
// right-justified field the first character typed clears the field, unless an
// editing key came first.
bool EditField(Transaction& t, Field& f, int key);
// The picture position of the editor's cursor (one past the field at its end).
int CursorPosition(const Transaction& t, const Field& f);

} // namespace kit
