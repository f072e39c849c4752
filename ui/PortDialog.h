// The serial port choice.
#pragma once

#include "platform/kit/Form.h"

// The chosen port (0 COM1, 1 COM2), -1 when left with Esc, or another
// negative result.
int SelectCOMPort();
// The port choice's key filter: Enter completes; Esc, Space and F1 pass;
// anything else is ignored (-1).
int COMPortKeyFilter(kit::TRANSACTION t, int key);
