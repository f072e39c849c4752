// The BIOS timer, on the host clock (host/Clock.h): the time of day in ticks
// and the run-time millisecond delay.
#pragma once

#include <cstdint>

namespace bios {

constexpr uint32_t kTicksPerDay = 1573040; // 1800B0h

// BIOS time of day (interrupt 1Ah function 0): ticks since midnight (18.2 a
// second, 0 to kTicksPerDay - 1) into *ticks; returns 1 once after midnight has
// passed since the last read, else 0 (several midnights between two reads also
// give 1, as on a PC). The host clock counts from the local time of day at
// program start, as a PC's timer counts from the time set at boot, so later
// changes of the host's wall clock (daylight saving, time sync) do not move it.
int _bios_timeofday(long* ticks);

// Millisecond delay.
void delay(unsigned milliseconds);

} // namespace bios
