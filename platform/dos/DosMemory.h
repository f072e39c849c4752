// Far heap allocation; tests can make allocations fail.
#pragma once

#include <cstddef>

namespace dos {

// Returns null when memory is exhausted.
void* farmalloc(size_t size);
void farfree(void* block);

namespace test {
// The next `count` allocations succeed, every later one fails; -1 ends the limit.
void FailAllocationsAfter(int count);
} // namespace test

} // namespace dos
