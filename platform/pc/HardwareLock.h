// The interrupt lock as the emulated hardware takes it. Register accesses and
// line events run under it, so the devices change state atomically with
// respect to the main line's _disable and to interrupt routines.
#pragma once

#include <mutex>

namespace pc {

std::recursive_mutex& InterruptMutex();

// True while the calling thread holds _disable (interrupts off for it).
bool InterruptsDisabledHere();

using HardwareLock = std::lock_guard<std::recursive_mutex>;

} // namespace pc
