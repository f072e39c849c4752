/*
 * Answers video mode and adapter queries from a fixed table, using the row that the machine
 * profile names. The row is looked up again on each query, while the mode last set is kept in one
 * atomic shared by the calls. Until a mode is accepted, the row's start mode stands in for it.
 */
#include "platform/bios/Video.h"

#include "platform/bios/Adapter.h"
#include "platform/bios/Console.h"
#include "platform/host/Settings.h"

#include <atomic>
#include <cstring>

namespace bios {
namespace {

constexpr Adapter kAdapters[] = {
    // name         start  mono   mode 7 2 and 3  1Ah    12h/10h switches equipment
    {"mda", 7, true, true, false, -1, false, 0x00, 3},
    {"cga", 3, false, false, true, -1, false, 0x00, 2},
    {"mcga-mono", 2, true, false, true, 0x0B, false, 0x00, 2},
    {"mcga-colour", 3, false, false, true, 0x0C, false, 0x00, 2},
    {"ega-mono", 7, true, true, true, -1, true, 0x0B, 3},
    {"ega-colour", 3, false, true, true, -1, true, 0x09, 0},
    {"vga-mono", 7, true, true, true, 0x07, true, 0x0B, 3},
    {"vga-colour", 3, false, true, true, 0x08, true, 0x09, 0},
    {"unknown", 3, false, true, true, 0xFF, false, 0x00, 2},
};
// Tied to position: a row inserted above "unknown" must move this index too.
constexpr const Adapter& kUnknownAdapter = kAdapters[8];

std::atomic<int> currentMode{-1}; // -1: the profile adapter's start mode

} // namespace

const Adapter& ProfileAdapter()
{
    std::string name = host::Machine().video;
    for (const Adapter& adapter : kAdapters)
        if (name == adapter.name)
            return adapter;
    return kUnknownAdapter;
}

int GetVideoMode()
{
    // Loaded once, so the value tested is the value returned even if another thread sets the mode
    // in between.
    int mode = currentMode.load();
    return mode >= 0 ? mode : ProfileAdapter().startMode;
}

void SetVideoMode(int mode)
{
    const Adapter& adapter = ProfileAdapter();
    // With "cga", 3 passes and 7 is ignored, leaving mode and screen untouched; "vga-mono" takes
    // 2, 3 and 7.
    bool shown = (mode == 7 && adapter.showsMode7) || ((mode == 2 || mode == 3) && adapter.showsColourModes);
    if (!shown)
        return;
    currentMode.store(mode);
    ResetTextScreen();
}

bool IsMonochromeMode() { return GetVideoMode() == 7; }

bool ReadDisplayCombination(DisplayCombination* combination)
{
    const Adapter& adapter = ProfileAdapter();
    // Only -1 means no answer: "unknown" holds 0xFF, which is positive here, so it returns true
    // with active 0xFF.
    if (adapter.displayCode < 0)
        return false;
    combination->active = uint8_t(adapter.displayCode);
    combination->alternate = 0;
    return true;
}

bool ReadEgaInformation(EgaInformation* information)
{
    const Adapter& adapter = ProfileAdapter();
    if (!adapter.answersEgaInformation)
        return false;
    information->monochrome = adapter.monochromeDisplay ? 1 : 0;
    information->memorySize = 3;
    information->featureBits = 0;
    information->switchSettings = adapter.egaSwitches;
    return true;
}

namespace test {
void ResetVideo() { currentMode.store(-1); }
} // namespace test

} // namespace bios
