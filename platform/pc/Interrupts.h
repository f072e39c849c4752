// Interrupt vectors and the interrupt lock of the emulated PC.
#pragma once

namespace pc {

using InterruptHandler = void (*)();

// The vector table (256 entries, all null at start).
InterruptHandler _dos_getvect(int vector);
void _dos_setvect(int vector, InterruptHandler handler);

// One lock shared by the main line and every interrupt routine: _disable takes
// it, _enable gives it back. Interrupt delivery runs the handler under it.
// Nesting is allowed (the lock is recursive).
void _disable();
void _enable();

// Runs the handler installed in the vector as a hardware or software interrupt
// would: under the interrupt lock. Does nothing for an empty vector.
void RaiseInterrupt(int vector);

namespace test {
void ResetVectors();
}

} // namespace pc
