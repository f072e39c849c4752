// The interactive user interface: main window and command loop.
#pragma once

int InitialiseUserInterface();
int GetCommand();
