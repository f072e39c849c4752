#include "database/ScreenPages.h"
#include "dataset/ScreenPages.h"
#include "ui/CommandLoop.h"
#include "ui/Interface.h"

int ChangePage(bool editScreen, int direction)
{
    int& page = editScreen ? CurrEditPage : CurrViewPage;
    // The walk ends at the last page without asking for the page after it.
    const int lastPage = static_cast<int>(ScreenPageDatabase.NoOfPages);
    for (int q = page + direction; q >= 1 && q <= lastPage; q += direction) {
        const int protection = GetPageProtection(q);
        if (protection < 0)
            return 0;
        if (protection != 0 && VisibleItemsOnPage(q) > 0) {
            page = q;
            if (editScreen) {
                CurrEditField = 0;
                CurrFieldItem = -1; // no field of the new page has been current
            }
            return KitResult(kit::vclear(MainWindow));
        }
    }
    return 0;
}
