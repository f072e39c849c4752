/*
 * Feed collects line bytes in frame_ until the length byte says the frame is complete, then checks
 * it and hands the payload over through payload_. ReplyFrame builds the frames of the other
 * direction with the same checksum. For the request 02 02 01 0F the XOR of 02, 01 and 0F is 0C, so
 * the checksum byte is F3.
 */
#include "tools/vxnsim/RequestReceiver.h"

#include <cstddef>

namespace vxnsim {
namespace {

constexpr uint8_t kStart = 0x02, kRequest = 0x02, kReply = 0x00;
constexpr size_t kMaxPayload = 21;

uint8_t Checksum(const uint8_t* bytes, size_t count)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum ^= bytes[i];
    return uint8_t(~sum);
}

} // namespace

RequestReceiver::Result RequestReceiver::Feed(uint8_t byte, uint64_t atMs)
{
    // The stale part goes without a Dropped result, and the new byte is then judged as a possible
    // start.
    if (!frame_.empty() && atMs > lastMs_ + kFrameGapMs)
        frame_.clear();
    lastMs_ = atMs;
    if (frame_.empty() && byte != kStart)
        return Result::Pending;
    frame_.push_back(byte);
    size_t size = frame_.size();
    if ((size == 2 && byte != kRequest) || (size == 3 && (byte == 0 || byte > kMaxPayload))) {
        frame_.clear();
        return Result::Dropped;
    }
    // Four bytes surround the payload: start, type, length and checksum.
    if (size < 4 || size < size_t(frame_[2]) + 4)
        return Result::Pending;
    bool good = Checksum(frame_.data() + 1, size - 2) == frame_.back();
    // Only a good frame replaces payload_, so the last good request stays readable through later
    // dropped ones.
    if (good)
        payload_.assign(frame_.begin() + 3, frame_.end() - 1);
    frame_.clear();
    return good ? Result::Request : Result::Dropped;
}

std::vector<uint8_t> ReplyFrame(const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> frame;
    frame.reserve(payload.size() + 4);
    frame.push_back(kStart);
    frame.push_back(kReply);
    frame.push_back(uint8_t(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(Checksum(frame.data() + 1, frame.size() - 1));
    return frame;
}

} // namespace vxnsim
