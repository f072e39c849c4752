// Why a host serial device cannot be opened, in words an operator can act on.
#pragma once

#include <string>

namespace pc {

// "PATH: REASON" for the errno of a failed open. A refused permission also
// names who may open the device: the group that owns it on this host (such
// as dialout) when this user is not in it, else the device's mode and group.
std::string DeviceOpenFailure(const std::string& path, int error);

} // namespace pc
