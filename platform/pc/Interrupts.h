// Interrupt vectors and the interrupt lock of the emulated PC.
#pragma once

namespace pc {

using InterruptHandler = void (*)();

// The vector table. At start (and after test::ResetVectors) the hardware
// interrupt vectors 08h-0Fh hold the BIOS default handler, which only sends
// the end-of-interrupt; every other vector is null.
InterruptHandler _dos_getvect(int vector);
void _dos_setvect(int vector, InterruptHandler handler);

// One lock shared by the main line and every interrupt routine: _disable takes
// it, _enable gives it back. Interrupt delivery runs the handler under it.
// Nesting is allowed (the lock is recursive). A hardware interrupt requested
// by a thread while it holds _disable is held by the interrupt controller and
// delivered when that thread's outermost _enable runs.
void _disable();
void _enable();

// Runs the handler installed in the vector as a hardware or software interrupt
// would: under the interrupt lock. Does nothing for an empty vector.
void RaiseInterrupt(int vector);

namespace test {
void ResetVectors();
}

} // namespace pc
