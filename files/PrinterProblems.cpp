/*
 * Warns of a printer problem that has a message and returns the answer.
 */
#include "comms/Printer.h"
#include "core/Reporting.h"
#include "files/Printing.h"

int ReportPrinterProblem(int problem)
{
    const int message = PrinterProblemMessage(problem);
    return message ? ReportWarning(message, 1) : 0;
}
