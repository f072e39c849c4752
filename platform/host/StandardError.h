// Standard error as the host gives it.
#pragma once

namespace host {

// Whether standard error is a terminal (a line there can be rewritten).
bool StandardErrorIsTerminal();
// Whether standard error goes somewhere a message on the screen or on
// standard output does not reach: it is not a terminal, nor the file or pipe
// standard output writes to.
bool StandardErrorIsApart();

} // namespace host
