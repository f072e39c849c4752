// The order of a transaction's fields for the cursor keys (internal).
#pragma once

#include "platform/kit/Transaction.h"

namespace kit {

// The next selectable field from `from` in direction step (1 or -1),
// wrapping around when wrap; -1 when there is none.
int NextSelectable(const Transaction& t, int from, int step, bool wrap);
// The selectable field on the nearest earlier (step -1) or later (step 1)
// row than the current field, the one nearest its column on that row; or -1.
int NearestOnAnotherRow(const Transaction& t, int step);

} // namespace kit
