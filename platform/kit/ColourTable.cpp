/*
 * Holds the attribute of each colour entry in one table shared by all callers. tblattr refuses a
 * bad entry or attribute, while entryattr answers a bad entry with the normal attribute.
 */
#include "platform/kit/KitState.h"
#include "platform/kit/Window.h"

namespace kit {
namespace {

constexpr int kNormalAttribute = 0x07;

struct ColourTable {
    int attributes[kColourEntries];
    ColourTable() { Reset(); }
    void Reset()
    {
        for (int& attribute : attributes)
            attribute = kNormalAttribute;
    }
};

ColourTable& Table()
{
    // Built on first use, so it is ready even for a call during static initialisation.
    static ColourTable table;
    return table;
}

} // namespace

void ResetColourTable() { Table().Reset(); }

bool ValidEntry(int entry) { return entry >= 0 && entry < kColourEntries; }

int tblattr(int entry, int attribute)
{
    if (!ValidEntry(entry) || attribute < 0 || attribute > 0xFF)
        return Fail(KIT_BAD_ARGUMENT);
    Table().attributes[entry] = attribute;
    return KIT_OK;
}

int entryattr(int entry) { return ValidEntry(entry) ? Table().attributes[entry] : kNormalAttribute; }

} // namespace kit
