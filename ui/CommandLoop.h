// Actions of the command loop that it takes in place.
#pragma once

// F2 (+1) and F3 (-1): steps the number of the field that was current when
// the edit screen ended. 0 or a negative result.
int StepCurrentValue(int step);

// PgUp (-1) and PgDn (+1) on the edit screen (CurrEditPage) or the view
// screen (CurrViewPage): the nearest page the user group may see with items
// to show; none, and the page stays. 0 or a negative result.
int ChangePage(bool editScreen, int direction);
