#include "platform/pc/Interrupts.h"

#include <array>
#include <atomic>
#include <mutex>

namespace pc {
namespace {
std::array<std::atomic<InterruptHandler>, 256> vectors{};
std::recursive_mutex& InterruptLock()
{
    static std::recursive_mutex lock;
    return lock;
}
} // namespace

InterruptHandler _dos_getvect(int vector) { return vectors[vector & 0xFF].load(); }
void _dos_setvect(int vector, InterruptHandler handler) { vectors[vector & 0xFF].store(handler); }
void _disable() { InterruptLock().lock(); }
void _enable() { InterruptLock().unlock(); }

void RaiseInterrupt(int vector)
{
    InterruptHandler handler = _dos_getvect(vector);
    if (!handler)
        return;
    std::lock_guard<std::recursive_mutex> guard(InterruptLock());
    handler();
}

namespace test {
void ResetVectors()
{
    for (auto& v : vectors)
        v.store(nullptr);
}
} // namespace test
} // namespace pc
