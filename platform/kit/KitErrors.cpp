/*
 * Keeps one last error, which only Fail writes and vlasterr reads.
 */
#include "platform/kit/KitErrors.h"

#include "platform/kit/KitState.h"

namespace kit {
namespace {
int lastError = KIT_OK;
} // namespace

int Fail(int error)
{
    lastError = error;
    return error;
}

int vlasterr() { return lastError; }

} // namespace kit
