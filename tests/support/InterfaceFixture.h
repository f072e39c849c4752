// Interface tests: the sample database in interactive mode, user group
// DEVELOPMENT, the window system started (main window and legend), headless
// screen, key queue and virtual clock. Without a pager unless a test opens
// one (OpenPager).
#pragma once

#include <string>

#include "tests/support/PagerFixture.h"

class InterfaceTest : public PagerTest {
protected:
    void SetUp() override;

    // Starts the window system again, for tests that change the user group,
    // the video mode or the product first.
    void RestartInterface();
    // The characters of a screen row (0-based), trailing blanks removed.
    static std::string Row(int row);
    // On the screen now (ScreenShows: now or when a key was taken).
    static bool ShowsNow(const std::string& text);
    // The attribute byte of a screen cell.
    static int Attribute(int row, int column);
};

// Resets the interface's globals and the window kit (every window and
// transaction gone, the colour table at its start).
void ResetInterfaceGlobals();
