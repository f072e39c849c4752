/*
 * Searches a transaction's fields for the one a cursor key should go to, by index or by row,
 * without changing the transaction.
 */
#include "platform/kit/FieldOrder.h"

#include <cstdlib>

namespace kit {

int NextSelectable(const Transaction& t, int from, int step, bool wrap)
{
    int count = int(t.fields.size());
    // k reaches count, so a wrapping search can return from itself when no other field is
    // selectable.
    for (int k = 1; k <= count; ++k) {
        int i = from + step * k;
        // A C++ remainder keeps the sign, so count is added: index -1 of 3 fields becomes 2.
        if (wrap)
            i = ((i % count) + count) % count;
        else if (i < 0 || i >= count)
            return -1;
        if (t.fields[size_t(i)].Selectable())
            return i;
    }
    return -1;
}

int NearestOnAnotherRow(const Transaction& t, int step)
{
    const Field& from = t.fields[size_t(t.current)];
    int best = -1;
    for (int i = 0; i < int(t.fields.size()); ++i) {
        const Field& f = t.fields[size_t(i)];
        // The product is positive only for rows on the step's side, which also leaves out the
        // current row.
        if (!f.Selectable() || (f.row - from.row) * step <= 0)
            continue;
        if (best < 0) {
            best = i;
            continue;
        }
        const Field& b = t.fields[size_t(best)];
        int distance = std::abs(f.row - from.row), bestDistance = std::abs(b.row - from.row);
        if (distance < bestDistance || (distance == bestDistance && std::abs(f.fieldColumn - from.fieldColumn) <
                                                                        std::abs(b.fieldColumn - from.fieldColumn)))
            best = i;
    }
    return best;
}

} // namespace kit
