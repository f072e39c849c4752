// A field's contents and its data (internal).
#pragma once

#include "platform/kit/Transaction.h"

namespace kit {

// The contents from the data: a number as text, right-justified in the
// placeholders with OPT_RIGHTJUSTIFY; a text in the placeholders (with
// OPT_STRIP 0 the data holds the literals too); a list field's entry.
void LoadText(Field& f);
// Writes the contents to the data. False, data unchanged, for a number that
// is not one of the field's type or does not fit it.
bool StoreText(Field& f);
// True when every placeholder holds a blank.
bool IsBlank(const Field& f);
// The size of the data of a field of this type.
size_t DataSize(const Field& f);

} // namespace kit
