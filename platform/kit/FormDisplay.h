// Drawing a transaction's fields in the window of its read (internal).
#pragma once

#include "platform/kit/Transaction.h"

namespace kit {

// The field's prompt and contents in the colour slots for a current field
// (before or after a change) or another one.
void DrawField(Transaction& t, int index);
// The hardware cursor on the editor's cursor in the current field.
void ShowCursor(Transaction& t);

} // namespace kit
