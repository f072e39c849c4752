/*
 * Deletes the windows before clearing the stack that points to them, then resets the remaining
 * state.
 */
#include "platform/kit/KitTesting.h"

#include "platform/kit/KitState.h"
#include "platform/kit/Transaction.h"

namespace kit::test {

void ResetKit()
{
    for (Window* w : WindowStack())
        delete w;
    WindowStack().clear();
    FreeAllTransactions();
    ResetColourTable();
    Fail(KIT_OK);
}

} // namespace kit::test
