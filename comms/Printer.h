// The printer side of the port driver: printer 0 through the BIOS printer
// service, its status classes and the operator's retry loop.
#pragma once

extern unsigned StatusOfPrinter; // last status read, AND B9h
extern unsigned DummyByte;
extern int PrinterCharCount;

using PrinterPump = int (*)(int);

// 0 ready; 1 I/O error; 2 out of paper; 3 offline (I/O error, not selected);
// 4 busy or anything else.
int PrinterStatus();
// The warning message of a problem class 1 to 4; 0 for any other class.
int PrinterProblemMessage(int problem);
int ResetPrinter();
// 0 ready, 1 ready after the operator asked for a retry, -1 the operator gave up.
int CheckPrinter();
// Prints count bytes, calling pump every 10 characters. 0 or -1.
int SendStringToPrinter(const char* data, int count, PrinterPump pump);
