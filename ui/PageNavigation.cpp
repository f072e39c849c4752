#include "ui/PageNavigation.h"

#include "database/ScreenPages.h"
#include "dataset/ScreenPages.h"
#include "ui/Interface.h"

namespace {

// The walks end at the last page without asking for the page after it.
int LastPage() { return static_cast<int>(ScreenPageDatabase.NoOfPages); }

bool ShowsItems(int page) { return GetPageProtection(page) > 0 && VisibleItemsOnPage(page) > 0; }

int MoveToPage(bool editScreen, int page)
{
    (editScreen ? CurrEditPage : CurrViewPage) = page;
    if (editScreen) {
        CurrEditField = 0;
        CurrFieldItem = -1; // no field of the new page has been current
    }
    return KitResult(kit::vclear(MainWindow));
}

} // namespace

int ChangePage(bool editScreen, int direction)
{
    const int page = editScreen ? CurrEditPage : CurrViewPage;
    for (int q = page + direction; q >= 1 && q <= LastPage(); q += direction)
        if (ShowsItems(q))
            return MoveToPage(editScreen, q);
    return 0;
}

int KeepPageToShow(bool editScreen)
{
    const int page = editScreen ? CurrEditPage : CurrViewPage;
    if (page >= 1 && page <= LastPage() && ShowsItems(page))
        return 1;
    for (int q = 1; q <= LastPage(); ++q)
        if (ShowsItems(q)) {
            const int result = MoveToPage(editScreen, q);
            return result < 0 ? result : 1;
        }
    return 0;
}
