// The message numbers that vxntool shows, prints or logs, with the printf
// arguments each is formatted with: 'd' an integer, 's' a string.
#pragma once

#include <vector>

namespace vxndb {

struct StationMessage {
    int number;
    const char* arguments; // "" = shown as it stands
};

const std::vector<StationMessage>& StationMessages();

} // namespace vxndb
