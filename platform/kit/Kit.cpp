/*
 * Passes break checking, video mode and program end on to the BIOS and DOS layers.
 */
#include "platform/kit/Kit.h"

#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "platform/bios/Video.h"
#include "platform/dos/ProgramExit.h"

#include <csignal>

namespace kit {

int breakchk(int on)
{
    // Read before it is overwritten, since the caller gets the old setting.
    int previous = bios::BreakCheck() ? 1 : 0;
    bios::SetBreakCheck(on != 0);
    // Outside the terminal display Ctrl-C and Ctrl-Break arrive as signals.
    std::signal(SIGINT, on ? SIG_DFL : SIG_IGN);
    std::signal(SIGQUIT, on ? SIG_DFL : SIG_IGN);
    return previous;
}

int setdwlib(int display, int videoMode, int lines, int adapter)
{
    if (videoMode != -1)
        bios::SetVideoMode(videoMode);
    return 0;
}

void vexit(int status)
{
    // Must come first, because the exit call does not return.
    bios::RestoreTerminal();
    dos::exit(status);
}

} // namespace kit
