// The window system's start: colour table, main window, key legend and the
// first page the user group may edit.
#include <cstring>

#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/ScreenPages.h"
#include "platform/kit/Window.h"
#include "ui/Interface.h"

kit::WINDOWPTR MainWindow = nullptr;
int CurrEditPage = 1;
int CurrViewPage = 1;
int FirstEditPage = 1;
int CurrEditField = 0;
int CurrFieldItem = 0;
int CurrFieldType = 0;
char MainTitle[kLineTextSize];
char MainHeaderLine[kLineTextSize];
char PageStr[kLineTextSize];

namespace {

constexpr uint8_t kDoubleLine = 0xCD;

struct ColourSetting {
    int entry;
    int colour, monochrome;
};
constexpr ColourSetting kAttributeTable[] = {
    {COLOUR_MAIN, 0x07, 0x07},      {COLOUR_LEGEND, 0x07, 0x07},    {COLOUR_HELP, 0x07, 0x07},
    {COLOUR_LOG, 0x07, 0x07},       {COLOUR_ERROR, 0x47, 0x07},     {COLOUR_WARNING, 0x17, 0x07},
    {COLOUR_FILE_LIST, 0x70, 0x70}, {COLOUR_FILE_NAME, 0x17, 0x07}, {COLOUR_PORT, 0x17, 0x07},
    {COLOUR_EEPROM, 0x17, 0x07},    {COLOUR_PROMPT, 0x47, 0x07},    {COLOUR_CONTENT, 0x70, 0x0F},
    {COLOUR_HIGHLIGHT, 0x47, 0x07},
};

// Modes 1 and 3 take the colour column, any other mode the monochrome one: COLOUR_ERROR becomes
// 0x47 in mode 3 and 0x07 in mode 7. The first entry that fails ends the loop.
int SetColourTable()
{
    const int mode = kit::vstat();
    const bool colour = mode == 1 || mode == 3;
    for (const ColourSetting& setting : kAttributeTable) {
        int result = KitResult(kit::tblattr(setting.entry, colour ? setting.colour : setting.monochrome));
        if (result < 0)
            return result;
    }
    return 0;
}

int CreateMainWindow()
{
    const char* title;
    int result = GetTextString(MSG_MAIN_TITLE, &title);
    if (result < 0)
        return result;
    FormatText(MainTitle, title, {kProgramVersionText});
    MainWindow = kit::vcreat(kMainWindowRows, kMainWindowColumns, COLOUR_MAIN, 0);
    if (!MainWindow)
        return KitHandleResult(nullptr);
    if ((result = KitResult(kit::vautofrm(MainWindow, kit::SINGLE_FRAME, COLOUR_MAIN))) < 0 ||
        (result = KitResult(kit::vmtitle(MainWindow, MainTitle, kit::TITLE_TOP, kit::TITLE_LEFT, COLOUR_MAIN))) < 0 ||
        (result = KitResult(kit::vlocate(MainWindow, 1, 1))) < 0)
        return result;
    return KitResult(kit::vshow(MainWindow));
}

// The first page the user group may see that shows an item.
int FindFirstEditPage()
{
    // The loop has no page limit of its own: it ends at a page that qualifies or at a negative
    // result from GetPageProtection, which goes back to the caller. Pages with protection 0 are
    // passed over without counting their items.
    for (int page = 1;; ++page) {
        int protection = GetPageProtection(page);
        if (protection < 0)
            return protection;
        if (protection != 0 && VisibleItemsOnPage(page) > 0)
            return page;
    }
}

} // namespace

int InitialiseUserInterface()
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    if (UserInterfaceInitialised)
        return 0;
    kit::sclear();
    kit::vdelete(kit::vcreat(-1, -1, 1, 0)); // starts the window system
    // The colour table comes first because the main window and the legend are created with its
    // entries.
    int result = SetColourTable();
    if (result < 0 || (result = CreateMainWindow()) < 0 || (result = InitialisePrompts()) < 0)
        return result;
    CurrEditField = 0;
    int page = FindFirstEditPage();
    if (page < 0)
        return page;
    FirstEditPage = CurrEditPage = page;
    // The line takes 78 characters and its terminator goes to index 78, the last of the 79 in
    // MainHeaderLine. CreatePageTransaction uses it as a static text of the page.
    std::memset(MainHeaderLine, kDoubleLine, kMainWindowColumns);
    MainHeaderLine[kMainWindowColumns] = '\0';
    // Set last, so that a start that failed part way is not taken for a finished one and the next
    // call runs the steps again.
    UserInterfaceInitialised = 1;
    return 0;
}
