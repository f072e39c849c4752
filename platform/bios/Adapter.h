// The display adapters of the machine profile (VXN_VIDEO) and what their BIOS
// reports. Internal to the BIOS stand-in.
#pragma once

#include <cstdint>

namespace bios {

struct Adapter {
    const char* name;
    int startMode;
    bool monochromeDisplay;
    bool showsMode7;       // can set mode 7
    bool showsColourModes; // can set modes 2 and 3
    int displayCode;       // interrupt 10h 1Ah active display, -1 when not supported
    bool answersEgaInformation;
    uint8_t egaSwitches;         // interrupt 10h 12h/10h CL
    unsigned equipmentVideoBits; // bits 4-5 of the equipment word
};

// The adapter of the profile; an unrecognised name is the unknown adapter.
const Adapter& ProfileAdapter();

} // namespace bios
