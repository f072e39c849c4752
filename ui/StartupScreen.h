// The start-up screen, drawn with plain console output.
#pragma once

// Next free row (1-based) for start-up problem lines; starts at 2.
extern int StartupFreeLine;

void DisplayStartupScreen();
