/*
 * Answers a help or version request at once, and otherwise starts the DOS layer and hands over to
 * RunProgrammer, which does not return.
 */
#include "platform/dos/ProgramStart.h"
#include "platform/host/InformationRequest.h"
#include "program/Program.h"

namespace {
constexpr const char* kUsage =
    "usage: vxntool [PRODUCT]      the interactive station; PRODUCT is a product code such as\n"
    "                              VXN5470 (the default) or a model name (5680QZT, 5710QZT)\n"
    "       vxntool READ           read the pager into the output data file\n"
    "       vxntool PROGRAM        program the pager from the input data file\n"
    "       vxntool PROGRAM PROMPTS  program the pager and its prompt texts\n"
    "       vxntool RDVERIFY       verify the pager against the input data file\n"
    "       vxntool RESET          reset the pager\n"
    "       vxntool --help | -h | --version\n"
    "A command runs without dialogue (user groups MANUFACTURING and DEVELOPMENT);\n"
    "its outcome is the exit code. The data files and the port are those of CONFIG.VXN.\n";
}

int main(int argc, char** argv)
{
    // Asked before anything else starts, so help and version need neither a configuration nor a
    // free station home. VXN_VERSION must be a string literal to join the text before it.
    if (host::AnswerInformationRequest(argc, argv, kUsage, "vxntool (vxn48) " VXN_VERSION))
        return 0;
    dos::StartProgram();
    RunProgrammer(argc, argv);
}
