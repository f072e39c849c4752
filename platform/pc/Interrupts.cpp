/*
 * Holds the vector table, the one interrupt lock and each thread's counts of how it holds that
 * lock. _disable and HardwareLock take the same recursive mutex but count apart, so that delivery
 * is put off for a thread inside _disable but not for one inside a register access. _enable
 * delivers what was put off.
 */
#include "platform/pc/Interrupts.h"

#include "platform/pc/HardwareLock.h"
#include "platform/pc/IoPorts.h"
#include "platform/pc/Pic.h"

#include <array>
#include <atomic>

namespace pc {
namespace {

constexpr int kFirstIrqVector = 0x08;
constexpr int kLastIrqVector = 0x0F;

std::array<std::atomic<InterruptHandler>, 256> vectors{};
thread_local int disableDepth = 0;
thread_local int hardwareLockDepth = 0;

// What the BIOS leaves on an unused hardware interrupt: acknowledge and return.
void DefaultIrqHandler() { outp(kPicCommandPort, kPicEndOfInterrupt); }

void InstallDefaultVectors()
{
    for (auto& v : vectors)
        v.store(nullptr);
    for (int vector = kFirstIrqVector; vector <= kLastIrqVector; ++vector)
        vectors[vector].store(DefaultIrqHandler);
}

// Fills the table during static initialization, with no call needed from elsewhere.
[[maybe_unused]] const bool defaultsInstalled = (InstallDefaultVectors(), true);

} // namespace

std::recursive_mutex& InterruptMutex()
{
    // Never deleted, so threads still running at exit can take it.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

bool InterruptsDisabledHere() { return disableDepth > 0; }

bool InterruptLockHeldHere() { return disableDepth > 0 || hardwareLockDepth > 0; }

HardwareLock::HardwareLock(std::recursive_mutex& lock) : lock_(lock), owns_(true)
{
    lock_.lock();
    ++hardwareLockDepth;
}

// The held check comes first: try_lock on a recursive mutex would succeed for the thread that
// already has it.
HardwareLock::HardwareLock(std::recursive_mutex& lock, std::try_to_lock_t)
    : lock_(lock), owns_(!InterruptLockHeldHere() && lock.try_lock())
{
    if (owns_)
        ++hardwareLockDepth;
}

HardwareLock::~HardwareLock()
{
    if (!owns_)
        return;
    --hardwareLockDepth;
    lock_.unlock();
}

// The mask keeps the index inside the 256 entries: 108h reads vector 08h.
InterruptHandler _dos_getvect(int vector) { return vectors[vector & 0xFF].load(); }
void _dos_setvect(int vector, InterruptHandler handler) { vectors[vector & 0xFF].store(handler); }

void _disable()
{
    InterruptMutex().lock();
    ++disableDepth;
}

void _enable()
{
    --disableDepth;
    InterruptMutex().unlock();
    // An inner _enable delivers nothing; only the outermost one brings the depth to 0.
    if (disableDepth == 0)
        DeliverPendingInterrupts();
}

void RaiseInterrupt(int vector)
{
    InterruptHandler handler = _dos_getvect(vector);
    if (!handler)
        return;
    HardwareLock guard(InterruptMutex());
    handler();
}

namespace test {
void ResetVectors() { InstallDefaultVectors(); }
} // namespace test
} // namespace pc
