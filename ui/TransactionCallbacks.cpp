// The callbacks of the edit screen's transaction that keep the current field
// across redisplays.
#include "ui/Interface.h"

namespace {

// The field current when the read ends is where the cursor starts next time.
void KeepCurrentField(kit::TRANSACTION t)
{
    const int field = kit::vcurfld(t);
    if (field >= 0)
        CurrEditField = field;
}

} // namespace

// The field being typed into keeps its previous contents; the cursor stays
// where Esc was pressed.
int CancelRoutine(kit::TRANSACTION t)
{
    KeepCurrentField(t);
    return 0;
}

int TransactionSetRoutine(kit::TRANSACTION t)
{
    kit::vsetfld(t, CurrEditField);
    return 0;
}

int TransactionValidateRoutine(kit::TRANSACTION t)
{
    KeepCurrentField(t);
    return 1;
}
