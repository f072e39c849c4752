// For tests: the window kit back to its state at program start.
#pragma once

namespace kit::test {

// Deletes every window, frees every transaction, sets the colour table back
// to 07h and the last error to KIT_OK. The screen is left as it is.
void ResetKit();

} // namespace kit::test
