#include "comms/Printer.h"

#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "platform/bios/Printer.h"
#include "platform/bios/Timer.h"

unsigned StatusOfPrinter = 0;
unsigned DummyByte = 0;
int PrinterCharCount = 0;

namespace {

constexpr unsigned kPrinter = 0;
constexpr unsigned kStatusMask = 0xB9;
constexpr unsigned kReady = 0x90;
constexpr unsigned kBusy = 0x10;
constexpr int kBusyPolls = 2000;

void ReadPrinterStatus()
{
    StatusOfPrinter = bios::_bios_printer(bios::_PRINTER_STATUS, kPrinter, DummyByte) & kStatusMask;
}

} // namespace

int PrinterProblemMessage(int problem)
{
    switch (problem) {
    case 1: return MSG_PRINTER_ERROR;
    case 2: return MSG_PRINTER_OUT_OF_PAPER;
    case 3: return MSG_PRINTER_OFF_LINE;
    case 4: return MSG_PRINTER_BUSY;
    default: return 0;
    }
}

int PrinterStatus()
{
    for (int i = 0; i < kBusyPolls; ++i) {
        ReadPrinterStatus();
        if (StatusOfPrinter != kBusy)
            break;
        bios::delay(1);
    }
    if (StatusOfPrinter == kReady)
        return 0;
    bios::delay(1000);
    ReadPrinterStatus();
    switch (StatusOfPrinter) {
    case 0x90: return 0;
    case 0x18: return 1;
    case 0x38: return 2;
    case 0x08: return 3;
    default: return 4;
    }
}

int ResetPrinter()
{
    bios::_bios_printer(bios::_PRINTER_INIT, kPrinter, DummyByte);
    bios::delay(2000);
    return PrinterStatus();
}

int CheckPrinter()
{
    int retried = 0;
    for (;;) {
        int status = PrinterStatus();
        if (status == 0)
            return retried;
        // Only a confirmed retry tries again: a warning that cannot be
        // shown gives up instead of retrying unseen.
        if (ReportWarning(PrinterProblemMessage(status), 1) != 1)
            return RESULT_REPORTED;
        retried = 1;
    }
}

int SendStringToPrinter(const char* data, int count, PrinterPump pump)
{
    for (int i = 0; i < count; ++i) {
        if (CheckPrinter() == RESULT_REPORTED)
            return RESULT_REPORTED;
        bios::_bios_printer(bios::_PRINTER_WRITE, kPrinter, (unsigned char)data[i]);
        if (++PrinterCharCount == 10) {
            pump(int(DummyByte));
            PrinterCharCount = 0;
        }
    }
    return RESULT_OK;
}
