// The program's tick clock: BIOS ticks since midnight plus the days passed.
// The serial interrupt routine reads it too, hence the interrupt lock.
#include "comms/TickClock.h"

#include "platform/bios/Timer.h"
#include "platform/pc/Interrupts.h"

uint32_t LastTime = 0;
uint32_t DayOffset = 0;

uint32_t GetCurrentTime()
{
    pc::_disable();
    long ticks = 0;
    bios::_bios_timeofday(&ticks);
    uint32_t now = uint32_t(ticks) + DayOffset;
    if (now < LastTime) {
        DayOffset += bios::kTicksPerDay;
        now += bios::kTicksPerDay;
    }
    LastTime = now;
    pc::_enable();
    return now;
}
