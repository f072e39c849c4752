// The optical interface's handling of one checked request: the
// programming-mode request (the code must match), interface command 07h,
// bus scripts on the pager's bus, and the release. A request it does not
// take gets no reply.
#pragma once

#include "tools/vxnsim/PagerBus.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vxnsim {

struct InterfaceCounts {
    int requests = 0;        // checked requests taken
    int programmingMode = 0; // programming-mode requests with the right code
    int releases = 0;
};

class OpticalInterface {
public:
    OpticalInterface(PagerBus& bus, const uint8_t code[4], bool answerFF);

    // Reply payload, or nothing when the request gets no reply.
    std::optional<std::vector<uint8_t>> Handle(const std::vector<uint8_t>& payload);

    bool InProgrammingMode() const { return programmingMode_; }
    const InterfaceCounts& Counts() const { return counts_; }

private:
    // A read reply starts with a status byte (00h: done) that the station
    // does not use; the bytes read follow.
    std::optional<std::vector<uint8_t>> RunScript(const std::vector<uint8_t>& payload);

    PagerBus& bus_;
    uint8_t code_[4];
    bool answerFF_;
    bool programmingMode_ = false;
    InterfaceCounts counts_;
};

} // namespace vxnsim
