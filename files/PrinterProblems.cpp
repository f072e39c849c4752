/*
 * Passes the problem class on and returns the operator's answer unchanged.
 */
#include "comms/Printer.h"
#include "files/Printing.h"

int ReportPrinterProblem(int problem) { return WarnOfPrinterProblem(problem); }
