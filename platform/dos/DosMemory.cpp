#include "platform/dos/DosMemory.h"

#include <atomic>
#include <cstdlib>

namespace dos {
namespace {

std::atomic<int> allocationsLeft{-1}; // -1: no limit

bool AllocationAllowed()
{
    int left = allocationsLeft.load();
    while (left >= 0) {
        if (left == 0)
            return false;
        if (allocationsLeft.compare_exchange_weak(left, left - 1))
            return true;
    }
    return true;
}

} // namespace

// A block of no bytes is still a block that can be freed.
void* farmalloc(size_t size)
{
    if (!AllocationAllowed())
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void farfree(void* block) { std::free(block); }

namespace test {

void FailAllocationsAfter(int count) { allocationsLeft = count < 0 ? -1 : count; }

} // namespace test
} // namespace dos
