// The edit screen: the page read as a transaction with the edit callbacks;
// the key that ended it is what the screen returns.
#include "comms/Link.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "dataset/ScreenPages.h"
#include "platform/kit/KitErrors.h"
#include "ui/HelpWindow.h"
#include "ui/Interface.h"
#include "ui/PageFields.h"
#include "ui/PageNavigation.h"

int LastEditKey;
int FieldModified;

namespace {

// The product whose edit page the main window shows. A page of another
// product may show other items: it is drawn on a clear window.
int ShownProduct = -1;

int ClearForOtherProduct()
{
    if (CurrentProductType == ShownProduct)
        return 0;
    ShownProduct = CurrentProductType;
    return KitResult(kit::vclear(MainWindow));
}

} // namespace

int EditScreen()
{
    int result = KeepPageToShow(true);
    if (result <= 0)
        return result == 0 ? RESULT_NOTHING_TO_SHOW : result;
    kit::TRANSACTION t = nullptr;
    result = BuildEditPage(&t, CurrEditPage);
    if (result == 0)
        return RESULT_NOTHING_TO_SHOW;
    if (result < 0)
        return result;
    const int registrations[] = {
        kit::defidle(t, Keepalive),          kit::dethelp(t, HelpRoutine),
        kit::detrpkey(t, EditKeyFilter),     kit::detset(t, TransactionSetRoutine),
        kit::defvalfn(t, ValidateEditField), kit::detrefuse(t, RefuseEditNumber),
        kit::detcancel(t, CancelRoutine),    kit::detvalid(t, TransactionValidateRoutine),
    };
    for (int registration : registrations)
        if ((result = KitResult(registration)) < 0)
            return DiscardPage(t, result);
    PrintScreenFlag = 0;
    result = DisplayPrompts(pEditPrompt);
    if (result >= 0)
        result = EditableOfItemsOnPage(CurrEditPage) < 1 ? BringPromptWindowToTop() : KitResult(kit::vtop(MainWindow));
    if (result >= 0)
        result = ClearForOtherProduct();
    if (result < 0)
        return DiscardPage(t, result);
    LastEditKey = 0; // a read that ends without a key ends with no command
    result = kit::vread(t, MainWindow, 1);
    CurrFieldItem = FieldInfo[CurrEditField].ItemNumber;
    CurrFieldType = FieldInfo[CurrEditField].ItemType;
    FreePageLists();
    if (result < 0 && result != kit::KIT_ESCAPE)
        return KitResult(result);
    return LastEditKey;
}
