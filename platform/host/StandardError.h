// Standard error as the host gives it.
#pragma once

namespace host {

// Whether standard error is a terminal (a line there can be rewritten).
bool StandardErrorIsTerminal();

} // namespace host
