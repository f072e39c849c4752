// The printer side of the port driver: printer 0 through the BIOS printer
// service, its status classes and the operator's retry loop.
#pragma once

extern unsigned StatusOfPrinter; // last status read, AND B9h
extern unsigned DummyByte;
extern int PrinterCharCount;

using PrinterPump = int (*)(int);

// EndPrinterJob's answer while the job's command still runs.
constexpr int kPrinterJobRunning = 5;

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

// A print job is one print. EndPrinterJob ends the job of a print that is
// done and waits for it up to a timer tick, or until a key is waiting: 0 it
// printed, 1 to 4 the problem class of a job that failed, kPrinterJobRunning
// while its command still runs (call again to go on waiting).
int EndPrinterJob();
// Gives the job up: a command still running is stopped.
void GiveUpPrinterJob();
// Ends the job of a stopped print at once: what was sent stays sent.
void StopPrinterJob();
// The warning of a problem class 1 to 4, with the host's reason for it above
// the message when there is one: the operator's answer (1 try again), 0 for
// any other class.
int WarnOfPrinterProblem(int problem);
