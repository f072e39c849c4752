// BIOS printer service (interrupt 17h). Printer 0 is VXN_LPT1: a device or
// file path that print jobs are appended to, or "|COMMAND" to pipe each print
// job into. A job is one print: it starts at the first character and ends
// when the print is done (EndPrintJob), at initialise or at program exit: a
// file is closed; a command sees the end of its input and runs on to its own
// end. A command's standard output and standard error are kept, never shown:
// its last line is the reason given when it fails. A printer
// device (a character device) gets the bytes as printed; a command or a file
// gets text in UTF-8, the DOS characters as the screen shows them and no NUL
// bytes, unless VXN_LPT1_RAW is set.
#pragma once

#include <cstdint>
#include <string>

namespace bios {

constexpr unsigned _PRINTER_WRITE = 0;
constexpr unsigned _PRINTER_INIT = 1;
constexpr unsigned _PRINTER_STATUS = 2;

// Status bits (the returned byte).
constexpr unsigned kPrinterTimeOut = 0x01;
constexpr unsigned kPrinterIoError = 0x08;
constexpr unsigned kPrinterSelected = 0x10;
constexpr unsigned kPrinterOutOfPaper = 0x20;
constexpr unsigned kPrinterAcknowledge = 0x40;
constexpr unsigned kPrinterNotBusy = 0x80;

// cmd _PRINTER_WRITE prints the low byte of data, _PRINTER_INIT ends the
// current job (without waiting for its command) and forgets the last one,
// _PRINTER_STATUS reads the status; data is ignored for the last two. Every
// call returns the status after the operation:
//   90h  ready (not busy, selected)
//   08h  the path cannot be opened (or, for a file not there yet, its
//        directory cannot be written) or the command cannot be started: offline
//   18h  a write failed (selected, I/O error)
//   38h  the device or file system is full (out of paper)
//   01h  no such printer (VXN_LPT1 unset, or a port other than 0): time-out
unsigned _bios_printer(unsigned cmd, unsigned port, unsigned data);

// Ends the current job of a print that is done and waits for its command:
// until the command has ended, a key is waiting (KeyWaiting) or the clock
// (host::NowMs) reaches deadlineMs. Called again, it goes on waiting. Returns
// 90h when the job ended well (or there was none to end), 10h (busy) while
// its command still runs, 18h when the command failed (a non-zero exit
// status, or killed) or a write failed, 38h when a file could not take the
// job, 01h for no such printer. A command that stopped reading before the end
// is judged by its exit status.
unsigned EndPrintJob(unsigned port, uint64_t deadlineMs);
// Gives the job up: it ends and a command still running is stopped (its
// process group gets SIGTERM); nothing more of it is printed or reported.
void CancelPrintJob(unsigned port);
// Why the last job or operation failed, in one line for the printer warning
// ("" when nothing failed or the host gave no reason): a file's path and the
// host's reason, or a command's last line of output and how it ended
// ("lp: Error - No default destination. (exit status 1)").
std::string PrintJobReason();

namespace test {
// While VXN_LPT1 names a printer, printer 0 answers every call with status
// (10h busy, 38h out of paper, 18h error, ...) until the clock (host::NowMs) reaches
// untilMs, and prints nothing meanwhile; then it is its target's again.
// ClearPrinterStatus ends it at once. Cleared as well when VXN_LPT1 changes.
void SetPrinterStatus(unsigned status, uint64_t untilMs = UINT64_MAX);
void ClearPrinterStatus();
} // namespace test

} // namespace bios
