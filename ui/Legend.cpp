// The key legend: two lines under the main window, saved and restored around
// the help and log windows.
#include "core/MessageNumbers.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/kit/Window.h"
#include "ui/Interface.h"

kit::WINDOWPTR PromptWindow = nullptr;
PromptPair pEditPrompt, pViewPrompt, pHelpPrompt, pLogPrompt;
// Holds one level of legend text: each DisplayPrompts that reads the window overwrites it, so only
// the legend shown just before the latest call can come back.
char SavedPrompts[kSavedPromptsSize];

namespace {

constexpr int kLegendRows = 2;
constexpr int kLegendRow = 23;

struct LegendTexts {
    PromptPair* pair;
    int line1, line2;
};
constexpr LegendTexts kLegends[] = {
    {&pEditPrompt, MSG_EDIT_LEGEND_1, MSG_EDIT_LEGEND_2},
    {&pViewPrompt, MSG_VIEW_LEGEND_1, MSG_VIEW_LEGEND_2},
    {&pHelpPrompt, MSG_HELP_LEGEND_1, MSG_HELP_LEGEND_2},
    {&pLogPrompt, MSG_LOG_LEGEND_1, MSG_LOG_LEGEND_2},
};

} // namespace

// PromptWindow is set only after the window is shown and every text is loaded. A failure deletes
// the window and leaves the pointer null, so a later call starts over, while a call after success
// returns 0 at once.
int InitialisePrompts()
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    if (PromptWindow)
        return 0;
    kit::WINDOWPTR window = kit::vcreat(kLegendRows, kLegendColumns, COLOUR_LEGEND, 0);
    if (!window)
        return KitHandleResult(nullptr);
    int result;
    if ((result = KitResult(kit::vlocate(window, kLegendRow, 0))) < 0 || (result = KitResult(kit::vshow(window))) < 0) {
        kit::vdelete(window);
        return result;
    }
    for (const LegendTexts& legend : kLegends)
        if ((result = GetTextString(legend.line1, &legend.pair->line1)) < 0 ||
            (result = GetTextString(legend.line2, &legend.pair->line2)) < 0) {
            kit::vdelete(window);
            return result;
        }
    PromptWindow = window;
    return 0;
}

int DisplayPrompts(const PromptPair& pair)
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    int result;
    // Both rows are read before the clear, since RestorePrompts has no other source for the old
    // legend. A null line then leaves its row blank.
    if ((result = KitResult(kit::win2str(PromptWindow, SavedPrompts, kSavedPromptsSize))) < 0 ||
        (result = KitResult(kit::vclear(PromptWindow))) < 0)
        return result;
    if (pair.line1 && (result = KitResult(kit::vputsat(PromptWindow, 0, 0, pair.line1))) < 0)
        return result;
    if (pair.line2 && (result = KitResult(kit::vputsat(PromptWindow, 1, 0, pair.line2))) < 0)
        return result;
    return 0;
}

int RestorePrompts()
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    int result;
    // The saved text is one string of up to 160 characters. Wrapping lets it run on from row 0
    // into row 1, and it is switched off again even when the write fails; the write's error then
    // wins over one from switching off.
    if ((result = KitResult(kit::vwrap(PromptWindow, 1, 0))) < 0)
        return result;
    result = KitResult(kit::vputsat(PromptWindow, 0, 0, SavedPrompts));
    int unwrapped = KitResult(kit::vwrap(PromptWindow, 0, 0));
    return result < 0 ? result : unwrapped;
}

int BringPromptWindowToTop()
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    return KitResult(kit::vtop(PromptWindow));
}
