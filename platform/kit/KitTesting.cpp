#include "platform/kit/KitTesting.h"

#include "platform/kit/KitState.h"

namespace kit::test {

void ResetKit()
{
    for (Window* w : WindowStack())
        delete w;
    WindowStack().clear();
    ResetColourTable();
    Fail(KIT_OK);
}

} // namespace kit::test
