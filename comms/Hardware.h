// Hardware set-up and optical interface detection.
#pragma once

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
