/*
 * Builds the equipment word by setting one bit field at a time from the profile and port settings,
 * and clamps the memory size to 16 bits.
 */
#include "platform/bios/Equipment.h"

#include "platform/bios/Adapter.h"
#include "platform/host/Settings.h"

#include <algorithm>

namespace bios {

unsigned _bios_equiplist()
{
    unsigned word = 0;

    // Three drives give 1 | 2 << 6 = 0081h.
    int floppies = std::clamp(host::Machine().floppies, 0, 4);
    if (floppies > 0)
        word |= 0x0001 | unsigned(floppies - 1) << 6;

    word |= ProfileAdapter().equipmentVideoBits << 4;

    unsigned serialPorts = host::HasSetting("VXN_COM2") ? 2 : host::HasSetting("VXN_COM1") ? 1 : 0;
    word |= serialPorts << 9;

    if (host::HasSetting("VXN_LPT1"))
        word |= 1u << 14;
    return word;
}

unsigned _bios_memsize() { return unsigned(std::clamp(host::Machine().memoryKb, 0, 0xFFFF)); }

} // namespace bios
