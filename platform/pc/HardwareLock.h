// The interrupt lock as the emulated hardware takes it. Register accesses and
// line events run under it, so the devices change state atomically with
// respect to the main line's _disable and to interrupt routines.
#pragma once

#include <mutex>

namespace pc {

std::recursive_mutex& InterruptMutex();

// True while the calling thread holds _disable (interrupts off for it).
bool InterruptsDisabledHere();

// True while the calling thread holds the interrupt lock by any means.
bool InterruptLockHeldHere();

class HardwareLock {
public:
    explicit HardwareLock(std::recursive_mutex& lock);
    // Takes the lock only when it is free and not already held by this thread
    // (the caller is then in no register access or event of its own).
    HardwareLock(std::recursive_mutex& lock, std::try_to_lock_t);
    ~HardwareLock();
    HardwareLock(const HardwareLock&) = delete;
    HardwareLock& operator=(const HardwareLock&) = delete;
    bool Owns() const { return owns_; }

private:
    std::recursive_mutex& lock_;
    bool owns_;
};

} // namespace pc
