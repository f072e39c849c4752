// The start-up screen, drawn with plain console output.
#pragma once

// Next free row (1-based) for start-up problem lines; starts at 2.
extern int StartupFreeLine;

// Called by the database loader with the database version, as soon as the
// message texts are loaded. May end the program.
void DisplayStartupScreen(int version);
