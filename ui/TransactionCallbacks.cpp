// The callbacks of the edit screen's transaction that keep the current field
// across redisplays.
#include "ui/Interface.h"

// The field being typed into keeps its previous contents.
int CancelRoutine(kit::TRANSACTION) { return 0; }

int TransactionSetRoutine(kit::TRANSACTION t)
{
    kit::vsetfld(t, CurrEditField);
    return 0;
}

int TransactionValidateRoutine(kit::TRANSACTION t)
{
    const int field = kit::vcurfld(t);
    if (field >= 0)
        CurrEditField = field;
    return 1;
}
