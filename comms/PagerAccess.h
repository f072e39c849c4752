// The one way into a pager command: the guard, the pager history and the
// keepalive around the operation of the command table in the operating mode.
#pragma once

// Carries out a pager command of the command table in the operating mode.
int PagerAccess(int command);
