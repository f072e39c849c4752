/*
 * Maps window kit returns to result codes, so kit error -3 becomes -2003; a null handle with no
 * negative vlasterr counts as KIT_NO_MEMORY.
 */
#include "core/ResultCodes.h"
#include "platform/kit/KitErrors.h"
#include "ui/Interface.h"

int GDWReturnValue = 0;

int KitResult(int kitResult)
{
    if (kitResult >= 0)
        return kitResult;
    GDWReturnValue = kitResult;
    return RESULT_KIT_ERROR_BASE + kitResult;
}

int KitHandleResult(const void* handle)
{
    if (handle)
        return 0;
    int error = kit::vlasterr();
    return KitResult(error < 0 ? error : kit::KIT_NO_MEMORY);
}
