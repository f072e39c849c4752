// BIOS equipment list (interrupt 11h) and memory size (interrupt 12h), built
// from the host settings and the machine profile.
#pragma once

namespace bios {

// The equipment word in the PC layout:
//   bit 0      a floppy drive is fitted
//   bits 4-5   initial video mode: 00 EGA/VGA, 10 80 x 25 colour, 11 monochrome
//   bits 6-7   number of floppy drives - 1 (when bit 0 is set)
//   bits 9-11  number of serial ports
//   bits 14-15 number of parallel ports
// Serial ports: VXN_COM1 alone is one port, VXN_COM1 and VXN_COM2 are two. As
// the word only holds a count and a count of one means COM1, VXN_COM2 alone
// also counts as two ports (COM1 then has no line behind it). Parallel ports:
// one when VXN_LPT1 is set. Floppy drives: VXN_FLOPPIES (0 to 4).
unsigned _bios_equiplist();

// Conventional memory in KB (VXN_MEMORY_KB).
unsigned _bios_memsize();

} // namespace bios
