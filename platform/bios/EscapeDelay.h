// The escape delay of a terminal multiplexer the station runs under: how long
// it waits after an Esc for the rest of a key. Longer than the station's own
// wait (kSequenceRestWaitMs), it passes an Esc typed by hand and a key typed
// soon after as one key, Alt with that key, and the station cannot tell.
#pragma once

#include <string>

namespace bios {

// One line for the start-up screen naming the delay and the setting to
// change, when the screen is on a terminal under tmux (escape-time, asked of
// the tmux server in $TMUX) or screen (maptimeout, from the screenrc files it
// reads, 300 ms unless set) whose delay is longer than the station's; else
// empty.
std::string EscapeDelayNotice();

namespace test {
// The notice whatever the display (for tests on a headless screen).
std::string EscapeDelayNoticeOnAnyDisplay();
} // namespace test

} // namespace bios
