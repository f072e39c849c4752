/*
 * Asks isatty about the descriptor, so redirected output gives false.
 */
#include "platform/host/StandardError.h"

#include <unistd.h>

namespace host {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

} // namespace host
