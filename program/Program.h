// The program's top: start, operating modes, command dispatch and the single
// exit path.
#pragma once

#include "core/Station.h"

int Initialise(int argc, char** argv);
void CheckError(int result);
int InitialiseSubsystems();
int CommandProcessing(int command);
// Its type is noreturn (the GNU attribute): the table of hooks holds it as such.
__attribute__((noreturn)) void ExitProgrammer(int status);
// The program: Initialise, then the main loop; ends in ExitProgrammer.
[[noreturn]] void RunProgrammer(int argc, char** argv);
