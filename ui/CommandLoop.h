// The value step of the command loop.
#pragma once

// F2 (+1) and F3 (-1): steps the number of the field that was current when
// the edit screen ended, or on the product type field the product to the next
// or previous one the database defines. 0 or a negative result.
int StepCurrentValue(int step);
