// The serial port choice.
#pragma once

// The chosen port (0 COM1, 1 COM2; Esc gives ComPort) or a negative result.
int SelectCOMPort();
