// The command loop: shows the edit or the view screen, and acts on the key
// that ended it in place or returns the command it stands for.
#include "ui/CommandLoop.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/DataSet.h"
#include "dataset/FixedItems.h"
#include "platform/bios/KeyCodes.h"
#include "ui/HelpWindow.h"
#include "ui/Interface.h"
#include "ui/PageNavigation.h"
#include "ui/Screens.h"

namespace {

// Keys that stand for a command, on the edit and on the view screen (0: the
// screen does not end with the key).
struct KeyCommand {
    int key;
    int onEditScreen;
    int onViewScreen;
};
constexpr KeyCommand kKeyCommands[] = {
    {KEY_F4, CMD_READ, 0},
    {KEY_F5, CMD_PRINT_READ_WRITE, CMD_PRINT_READ_ONLY},
    {KEY_F6, CMD_PROGRAM, 0},
    {KEY_F9, CMD_SHOW_LOG, CMD_SHOW_LOG},
    {KEY_F10, CMD_EXIT, CMD_EXIT},
    {KEY_SHIFT_F2, CMD_CHOOSE_PORT, CMD_CHOOSE_PORT},
    {KEY_SHIFT_F3, CMD_RESET, 0},
    {KEY_SHIFT_F5, CMD_WRITE_READ_WRITE_FILE, CMD_WRITE_READ_ONLY_FILE},
    {KEY_SHIFT_F6, CMD_PROGRAM_PROMPTS, 0},
    {KEY_SHIFT_F7, CMD_READ_FILE, CMD_READ_FILE},
    {KEY_SHIFT_F9, CMD_SHOW_ARCHIVE, CMD_SHOW_ARCHIVE},
    {KEY_CTRL_PRTSC, CMD_PRINT_SCREEN, CMD_PRINT_SCREEN},
};

constexpr int kLoop = 0;

int ClearAndLoop() { return KitResult(kit::vclear(MainWindow)); }

// F7 on the view screen: the pager's values become the values edited.
int CopyReadSet()
{
    CloneDataSet();
    CurrentDataSet = READ_WRITE_DATA_SET;
    CurrEditPage = FirstEditPage;
    CurrEditField = 0;
    CurrFieldItem = -1;
    return ClearAndLoop();
}

// F8 on the product type field: the next product, with its defaults.
int StepProduct()
{
    const int product = GetNextValidProduct(CurrentProductType);
    if (product < 0)
        return product;
    CurrentProductType = product;
    const uint32_t value = static_cast<uint32_t>(product);
    SetDataItemValue(kProductTypeItem, READ_WRITE_DATA_SET, &value, 1);
    InitialiseDataSet(READ_WRITE_DATA_SET, CurrentProductType);
    CCFDataCloned = 1;
    return ClearAndLoop();
}

// Shift-F4: the view screen shows the product defaults.
int ShowDefaults()
{
    InitialiseDataSet(READ_ONLY_DATA_SET, CurrentProductType);
    CurrentDataSet = READ_ONLY_DATA_SET;
    CurrViewPage = CurrEditPage;
    return ClearAndLoop();
}

// What the key does in place: kLoop (the screen is shown again) or a
// negative result.
int ActInPlace(int key, bool editScreen)
{
    switch (key) {
    case KEY_ENTER: return kLoop;
    case KEY_ESCAPE: CurrentDataSet = READ_WRITE_DATA_SET; return kLoop;
    case KEY_F2: return StepCurrentValue(1);
    case KEY_F3: return StepCurrentValue(-1);
    case KEY_F7: return CopyReadSet();
    case KEY_F8: return StepProduct();
    case KEY_PAGE_UP: return ChangePage(editScreen, -1);
    case KEY_PAGE_DOWN: return ChangePage(editScreen, 1);
    case KEY_SHIFT_F4: return ShowDefaults();
    case KEY_ALT_F8: return DumpEEPROM();
    default: return RESULT_UNKNOWN_COMMAND;
    }
}

} // namespace

int GetCommand()
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    for (;;) {
        const bool editScreen = CurrentDataSet == READ_WRITE_DATA_SET;
        const int key = editScreen ? EditScreen() : ViewScreen();
        if (key < 0)
            return key;
        for (const KeyCommand& entry : kKeyCommands)
            if (entry.key == key) {
                const int command = editScreen ? entry.onEditScreen : entry.onViewScreen;
                if (command == CMD_READ)
                    CurrViewPage = CurrEditPage;
                return command != 0 ? command : RESULT_UNKNOWN_COMMAND;
            }
        const int result = ActInPlace(key, editScreen);
        if (result < 0)
            return result;
    }
}
