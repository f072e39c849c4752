// The program's tick clock: BIOS timer ticks (18.2 a second), never
// decreasing across midnights.
#pragma once

#include <cstdint>

extern uint32_t LastTime;
extern uint32_t DayOffset;

uint32_t GetCurrentTime();
