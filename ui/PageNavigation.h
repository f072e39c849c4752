// Moving between the screen pages the user group may see.
#pragma once

// PgUp (-1) and PgDn (+1) on the edit screen (CurrEditPage) or the view
// screen (CurrViewPage): the nearest page the user group may see with items
// to show; none, and the page stays. 0 or a negative result.
int ChangePage(bool editScreen, int direction);

// A screen's page without items to show (a product change took them away)
// gives way to the first page that has some: 1 when the screen has a page
// to show, 0 when no page has items, or a negative result.
int KeepPageToShow(bool editScreen);
