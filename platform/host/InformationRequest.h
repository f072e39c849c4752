// The two requests every program answers before its own work: --help (or -h)
// and --version as the first argument.
#pragma once

namespace host {

// With --help or -h as the first argument writes usage, with --version
// nameAndVersion and a line end, on standard output; true when one was
// answered (the program then ends with 0). Other arguments are left alone.
bool AnswerInformationRequest(int argc, char** argv, const char* usage, const char* nameAndVersion);

} // namespace host
