// The EEPROM image in a window: 8 rows of 8 bytes in hexadecimal.
#include <cstdio>

#include "comms/EEPROMImage.h"
#include "comms/Link.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "platform/bios/KeyCodes.h"
#include "platform/kit/Keys.h"
#include "ui/DialogWindow.h"
#include "ui/HelpWindow.h"
#include "ui/Interface.h"

namespace {
// A row of the dump fills 24 columns (8 bytes of 3 characters), which leaves the 25th blank as a
// right margin to match the leading space.
constexpr int kDumpRows = 9, kDumpColumns = 25, kDumpRow = 7, kDumpColumn = 27;
constexpr int kBytesPerRow = 8;

int ShowDump(kit::WINDOWPTR w)
{
    int result = 0;
    for (int row = 0; row * kBytesPerRow < kEEPROMBytes && result >= 0; ++row) {
        char line[kBytesPerRow * 3 + 1];
        // Each write overwrites the terminator of the one before. The last starts at 21 with 4
        // bytes left: three characters and the final terminator.
        for (int i = 0; i < kBytesPerRow; ++i)
            std::snprintf(line + 3 * i, sizeof line - 3 * i, " %02X", EEPROMMap[row * kBytesPerRow + i]);
        result = KitResult(kit::vputsat(w, row, 0, line));
    }
    // The window was created hidden and is shown only once its rows are written.
    return result < 0 ? result : KitResult(kit::vshow(w));
}
} // namespace

int DumpEEPROM()
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    kit::WINDOWPTR w;
    int result = KitResult(
        OpenFramedWindow(kDumpRows, kDumpColumns, COLOUR_EEPROM, nullptr, kDumpRow, kDumpColumn, &w));
    if (result >= 0)
        result = ShowDump(w);
    // Keys other than Esc and F1 are ignored; a failure of the help window or of vtop also ends
    // the loop.
    while (result >= 0) {
        int key = kit::vgetkey(Keepalive);
        if (key == KEY_ESCAPE)
            break;
        if (key == KEY_F1) {
            result = HelpRoutine(nullptr);
            if (result >= 0)
                result = KitResult(kit::vtop(w));
        }
    }
    // Reached after failures too; w is null only when the window could not be created.
    if (w)
        kit::vdelete(w);
    return result < 0 ? result : 0;
}
