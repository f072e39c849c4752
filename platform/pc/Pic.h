// The 8259 interrupt controller: IRQ 0-7 on vectors 08h-0Fh, edge-triggered,
// fixed priority (IRQ 0 highest), the mask register at 21h and the
// non-specific end-of-interrupt (20h written to 20h).
#pragma once

#include <cstdint>

namespace pc {

constexpr unsigned kPicCommandPort = 0x20;
constexpr unsigned kPicMaskPort = 0x21;
constexpr int kPicEndOfInterrupt = 0x20;
// The BIOS leaves the timer, keyboard, cascade and disk interrupts enabled.
constexpr uint8_t kPicMaskAtStart = 0xB8;

// A device's interrupt output; a rising edge requests the interrupt.
void SetIrqLevel(int irq, bool high);

// Delivers the requested interrupts that the mask and the interrupts in
// service allow, unless the calling thread holds _disable.
void DeliverPendingInterrupts();

uint8_t ReadPic(unsigned port);
void WritePic(unsigned port, uint8_t value);

namespace test {
// Mask as at start, nothing requested or in service.
void ResetPic();
} // namespace test

} // namespace pc
