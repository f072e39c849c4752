// BIOS printer service (interrupt 17h). Printer 0 is VXN_LPT1: a device or
// file path that print jobs are appended to, or "|COMMAND" to pipe each print
// job into. A job starts at the first character and ends at initialise or at
// program exit (the pipe is closed, so the command sees its end). A printer
// device (a character device) gets the bytes as printed; a command or a file
// gets text in UTF-8, the DOS characters as the screen shows them and no NUL
// bytes, unless VXN_LPT1_RAW is set.
#pragma once

#include <cstdint>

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
// current job, _PRINTER_STATUS reads the status; data is ignored for the last
// two. Every call returns the status after the operation:
//   90h  ready (not busy, selected)
//   08h  the path cannot be opened (or, for a file not there yet, its
//        directory cannot be written) or the command cannot be started: offline
//   18h  a write failed (selected, I/O error)
//   38h  the device or file system is full (out of paper)
//   01h  no such printer (VXN_LPT1 unset, or a port other than 0): time-out
unsigned _bios_printer(unsigned cmd, unsigned port, unsigned data);

namespace test {
// While VXN_LPT1 names a printer, printer 0 answers every call with status
// (10h busy, 38h out of paper, 18h error, ...) until the clock (host::NowMs) reaches
// untilMs, and prints nothing meanwhile; then it is its target's again.
// ClearPrinterStatus ends it at once. Cleared as well when VXN_LPT1 changes.
void SetPrinterStatus(unsigned status, uint64_t untilMs = UINT64_MAX);
void ClearPrinterStatus();
} // namespace test

} // namespace bios
