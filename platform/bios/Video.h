// Video BIOS (interrupt 10h) as the display adapter of the machine profile
// (VXN_VIDEO) would answer: current mode, set mode, display combination and
// EGA information.
#pragma once

#include <cstdint>

namespace bios {

// Function 0Fh: the current video mode. At start: 7 on monochrome adapters
// (mda, ega-mono, vga-mono), 2 on mcga-mono, 3 on the others.
int GetVideoMode();

// Function 00h for the text modes 2, 3 and 7. The adapter keeps its current
// mode when it cannot show the one asked for (mda only 7; cga, mcga-mono and
// mcga-colour not 7), as a real BIOS does; callers check with GetVideoMode.
// Setting a mode clears the screen.
void SetVideoMode(int mode);

// True while the mode is 7 (the screen is shown in monochrome).
bool IsMonochromeMode();

// Function 1Ah, AL 00h: read display combination. Returns false when the BIOS
// does not support it (mda, cga, ega-*). Codes: 01h MDA, 02h CGA, 04h EGA
// colour, 05h EGA mono, 07h VGA mono, 08h VGA colour, 0Bh MCGA mono, 0Ch MCGA
// colour, FFh unknown display (the `unknown` profile); the alternate display is 00h.
struct DisplayCombination {
    uint8_t active;
    uint8_t alternate;
};
bool ReadDisplayCombination(DisplayCombination* combination);

// Function 12h, BL 10h: EGA information. Returns false when the BIOS does not
// answer (mda, cga, mcga-*, unknown: BL comes back as 10h). monochrome is BH
// (0 colour, 1 monochrome), memorySize is BL (0 to 3: 64 KB to 256 KB),
// featureBits CH and switchSettings CL.
struct EgaInformation {
    uint8_t monochrome;
    uint8_t memorySize;
    uint8_t featureBits;
    uint8_t switchSettings;
};
bool ReadEgaInformation(EgaInformation* information);

namespace test {
// Forgets the current mode, so that the next call starts from the profile's.
void ResetVideo();
} // namespace test

} // namespace bios
