// Hardware set-up and optical interface detection.
#pragma once

#include <string>

#include "core/Station.h"

// From the BIOS equipment list: 1 when at least one parallel port is fitted;
// entry 0 COM1, entry 1 COM2.
extern int ParallelPortFitted;
extern int SerialPortsFitted[2];

int InitialiseHardware();
int SetScreenMode();
int GetHardwareConfiguration();
// port is ComPort (0 COM1, 1 COM2).
int InitialiseSerialPort(int port);
int InitialiseParallelPort();
int LookForOpticalInterface(int port);

// Why the port's line failed, in the words it was reported in
// ("VXN_COM1=/dev/ttyUSB9: No such file or directory"); empty while it works.
std::string LineFailure(int port);
// Adds why ComPort's line failed to the text, when it has:
// "Pager read failed (VXN_COM1=/dev/ttyUSB9: No such file or directory)".
void AddLineFailure(char (&text)[kAlertTextSize]);
