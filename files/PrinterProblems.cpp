#include "core/Reporting.h"
#include "files/Printing.h"

int ReportPrinterProblem(int problem)
{
    constexpr int kIoError = 132, kOutOfPaper = 134, kOffline = 135, kBusy = 133;
    switch (problem) {
    case 1: return ReportWarning(kIoError, 1);
    case 2: return ReportWarning(kOutOfPaper, 1);
    case 3: return ReportWarning(kOffline, 1);
    case 4: return ReportWarning(kBusy, 1);
    default: return 0;
    }
}
