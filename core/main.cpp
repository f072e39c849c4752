/*
 * Program entry point, which hands the command line unchanged to RunProgrammer.
 */
#include "core/Program.h"

int main(int argc, char** argv)
{
    RunProgrammer(argc, argv);
}
