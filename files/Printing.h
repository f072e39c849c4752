// Printing data sets and the screen.
#pragma once

int DataOutputPrinter(int dataSet);
int PrintScreen();
