// The I/O space of the emulated PC: the 8259 interrupt controller at 20h/21h
// and the 8250 UARTs of COM1 (3F8h-3FFh) and COM2 (2F8h-2FFh). Reads of an
// address where nothing answers give FFh; writes there are ignored.
#pragma once

namespace pc {

int inp(unsigned port);
int outp(unsigned port, int value); // returns value

} // namespace pc

namespace pc::test {
// Power-on state of the interrupt controller, the vectors and both UARTs; the
// lines are reopened from VXN_COM1/VXN_COM2 at the next access of their port.
// Call after switching clocks (host::test, which drops the devices' timed events).
void ResetHardware();
} // namespace pc::test
