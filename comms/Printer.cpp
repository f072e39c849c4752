/*
 * Drives one printer through the BIOS printer service and turns its status into problem classes
 * that the operator can be warned about. Sending a string checks the printer before each
 * character; that check repeats status and warning until the printer is ready or the operator
 * gives up. The last status polled stays in StatusOfPrinter, while ending a job judges its own
 * status and leaves that global alone.
 */
#include "comms/Printer.h"

#include "core/MessageNumbers.h"
#include "core/MessageTexts.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "platform/bios/Printer.h"
#include "platform/bios/Timer.h"
#include "platform/host/Clock.h"

#include <cstdio>
#include <cstring>
#include <string>

unsigned StatusOfPrinter = 0;
unsigned DummyByte = 0;
int PrinterCharCount = 0;

namespace {

constexpr unsigned kPrinter = 0;
// Bits 1, 2 and 6 are dropped before any comparison, so D0h and 90h both count as ready.
constexpr unsigned kStatusMask = 0xB9;
constexpr unsigned kReady = 0x90;
constexpr unsigned kBusy = 0x10;
constexpr int kBusyPolls = 2000;
constexpr uint64_t kTickMs = 55;

void ReadPrinterStatus()
{
    StatusOfPrinter = bios::_bios_printer(bios::_PRINTER_STATUS, kPrinter, DummyByte) & kStatusMask;
}

// The problem class of a status (AND B9h) that is not ready.
int ProblemClass(unsigned status)
{
    // Whole values are compared, not single bits: 18h is class 1, but 19h falls through to class
    // 4.
    switch (status) {
    case 0x90: return 0;
    case 0x18: return 1;
    case 0x38: return 2;
    case 0x08: return 3;
    default: return 4;
    }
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
    // Only a busy status is waited out, for about 2 seconds at most (2000 polls with 1 ms between
    // them); any other status ends the loop at once.
    for (int i = 0; i < kBusyPolls; ++i) {
        ReadPrinterStatus();
        if (StatusOfPrinter != kBusy)
            break;
        bios::delay(1);
    }
    if (StatusOfPrinter == kReady)
        return 0;
    // A printer that is not ready gets a second look after a second, and only that look decides
    // the class, so it can still come out as 0.
    bios::delay(1000);
    ReadPrinterStatus();
    return ProblemClass(StatusOfPrinter);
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
        if (WarnOfPrinterProblem(status) != 1)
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
        // The count lives across calls: strings of 7 and then 6 characters call pump once, after
        // the third character of the second string, and leave 3 counted.
        if (++PrinterCharCount == 10) {
            pump(int(DummyByte));
            PrinterCharCount = 0;
        }
    }
    return RESULT_OK;
}

int EndPrinterJob()
{
    unsigned status = bios::EndPrintJob(kPrinter, host::NowMs() + kTickMs) & kStatusMask;
    return status == kBusy ? kPrinterJobRunning : ProblemClass(status);
}

void GiveUpPrinterJob() { bios::CancelPrintJob(kPrinter); }

void StopPrinterJob() { bios::_bios_printer(bios::_PRINTER_INIT, kPrinter, DummyByte); }

int WarnOfPrinterProblem(int problem)
{
    const int message = PrinterProblemMessage(problem);
    if (message == 0)
        return 0;
    // Command mode shows nothing: there the warning only answers "give up".
    const std::string reason = OperatingMode == COMMAND_MODE ? std::string() : bios::PrintJobReason();
    // Without a reason, or when the text cannot be fetched, the warning is shown by its number
    // alone.
    const char* text;
    if (reason.empty() || GetTextString(message, &text) != 0)
        return ReportWarning(message, 1);
    // The message whole; the reason as much as fits before it.
    const int room = int(sizeof AlertText) - int(std::strlen(text)) - 2;
    // The 2 covers the line break and the closing zero: a 200-byte buffer and a 60-character
    // message leave 138 characters for the reason.
    std::snprintf(AlertText, sizeof AlertText, "%.*s\n%s", room > 0 ? room : 0, reason.c_str(), text);
    return ReportWarningString(AlertText, 1);
}
