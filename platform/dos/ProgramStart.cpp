/*
 * Makes writes beyond the file size limit return an error.
 */
#include "platform/dos/ProgramStart.h"

#include <csignal>

namespace dos {

void StartProgram() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace dos
