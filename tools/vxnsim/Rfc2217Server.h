// Serves a simulated pager to one RFC 2217 client at a time: Telnet binary
// mode with COM-PORT-OPTION; baud, data size, parity and stop size, DTR and
// RTS from the client; CTS and line errors back through NOTIFY-MODEMSTATE
// and NOTIFY-LINESTATE. Runs in real time on the bios clock.
#pragma once

#include "tools/vxnsim/SimulatedPager.h"

#include <memory>

namespace vxnsim {

// Serves the connection until the client goes; the pager keeps its state.
void ServeRfc2217(int connection, SimulatedPager& pager);

} // namespace vxnsim
