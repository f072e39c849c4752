// The kit's key reader and beep.
#pragma once

namespace kit {

// The idle routine: called while the key reader waits, at the start of the
// wait and then at every BIOS timer tick (about 55 ms). A result of 0 or
// more is taken as a key; a negative result means no key.
using IdleRoutine = int (*)(int);

// Waits for a key (BIOS key code) without spinning, calling idle (if not
// null) as above; a key already waiting is taken at once. At the end of scripted input the program ends through its
// exit path, as bios::bioskey(0) does.
int vgetkey(IdleRoutine idle);

// Sounds the kit's beep (a bell on the terminal; nothing when headless).
void vbeep();

} // namespace kit
