// Assembles request frames from the bytes off the line: 02h 02h N
// payload[N] checksum, N 1 to 21, checksum NOT of the XOR of the bytes after
// the first. A frame broken off by a pause of more than kFrameGapMs, or with
// a bad length or checksum, is dropped.
#pragma once

#include <cstdint>
#include <vector>

namespace vxnsim {

constexpr uint64_t kFrameGapMs = 50;

class RequestReceiver {
public:
    enum class Result { Pending, Request, Dropped };
    // A byte whose last stop bit arrived at atMs.
    Result Feed(uint8_t byte, uint64_t atMs);
    // The payload of the request just completed.
    const std::vector<uint8_t>& Payload() const { return payload_; }
    void Reset() { frame_.clear(); }

private:
    std::vector<uint8_t> frame_;
    std::vector<uint8_t> payload_;
    uint64_t lastMs_ = 0;
};

// A reply frame: 02h 00h M payload[M] checksum.
std::vector<uint8_t> ReplyFrame(const std::vector<uint8_t>& payload);

} // namespace vxnsim
