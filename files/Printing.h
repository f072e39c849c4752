// Printing data sets and the screen on the first parallel printer.
#pragma once

// dataSet 0 prints the read-only set, 1 the read-write set. 0 printed, -1 not
// printed or stopped (Esc), or a negative result of the formatting or status display.
int DataOutputPrinter(int dataSet);
// The text screen, row by row, as it stands while it is printed; results as above.
int PrintScreen();
// The warning of a printer problem class (1 to 4 of PrinterStatus) with a
// choice: the operator's answer (1 try again); 0 for any other class.
int ReportPrinterProblem(int problem);
