// Serves a simulated pager to one RFC 2217 client at a time: Telnet binary
// mode with COM-PORT-OPTION; baud, data size, parity and stop size, DTR and
// RTS from the client; CTS and line errors back through NOTIFY-MODEMSTATE
// and NOTIFY-LINESTATE. Runs in real time on the host clock (host/Clock.h).
#pragma once

#include "tools/vxnsim/SimulatedPager.h"

#include <memory>

namespace vxnsim {

// Serves the connection until the client goes, sends nothing for idleLimitMs,
// or stops taking what is sent; the pager keeps its state. The caller closes
// the connection.
void ServeRfc2217(int connection, SimulatedPager& pager, int idleLimitMs);

// Tells a client that another one is being served, and closes its connection.
void RefuseBusy(int connection);

} // namespace vxnsim
