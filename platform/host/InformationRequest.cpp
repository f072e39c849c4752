/*
 * Matches the first argument exactly against the known spellings and prints the matching text;
 * later arguments are not looked at.
 */
#include "platform/host/InformationRequest.h"

#include <cstdio>
#include <cstring>

namespace host {

bool AnswerInformationRequest(int argc, char** argv, const char* usage, const char* nameAndVersion)
{
    // Without this test argv[1] could be null in strcmp.
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
        std::fputs(usage, stdout);
    else if (std::strcmp(argv[1], "--version") == 0)
        std::printf("%s\n", nameAndVersion);
    else
        return false;
    std::fflush(stdout);
    return true;
}

} // namespace host
