// Serial and printer port driver.
#pragma once

#include "platform/pc/Interrupts.h"

extern pc::InterruptHandler OldSerialPortHandler;

int ReleaseSerialPortHandler();

// Print-screen interrupt (05h) routine: only sets PrintScreenFlag.
void PrintScreenTrap();
