/*
 * Answers one request payload by its first byte. Handle deals with the programming-mode request,
 * the interface command and the release itself and passes a bus script to RunScript, which plays
 * it on the PagerBus and gathers the bytes read. An empty vector is a reply without payload, while
 * nullopt means no reply at all. The mode flag and the counts last from one request to the next.
 */
#include "tools/vxnsim/OpticalInterface.h"

#include <cstring>

namespace vxnsim {
namespace {

constexpr uint8_t kProgrammingMode = 0x00, kBusScript = 0x05, kInterfaceCommand = 0x07, kRelease = 0x0F;
constexpr uint8_t kReadSegment = 0x80;
constexpr size_t kMaxReplyPayload = 21;
constexpr uint8_t kStatusDone = 0x00;

} // namespace

// The code is copied, but the bus is kept by reference and must outlive this object.
OpticalInterface::OpticalInterface(PagerBus& bus, const uint8_t code[4], bool answerFF) : bus_(bus), answerFF_(answerFF)
{
    std::memcpy(code_, code, sizeof code_);
}

std::optional<std::vector<uint8_t>> OpticalInterface::Handle(const std::vector<uint8_t>& payload)
{
    // Counted before the command is known, so refused requests count too. The payload must hold at
    // least one byte, as payload[0] is read next.
    ++counts_.requests;
    switch (payload[0]) {
    case kProgrammingMode:
        if (payload.size() != 5 || std::memcmp(payload.data() + 1, code_, sizeof code_) != 0)
            return std::nullopt;
        programmingMode_ = true;
        ++counts_.programmingMode;
        return answerFF_ ? std::vector<uint8_t>{0xFF} : std::vector<uint8_t>{};
    case kInterfaceCommand:
        if (payload.size() != 2 || payload[1] != 0x00)
            return std::nullopt;
        return std::vector<uint8_t>{};
    case kRelease:
        if (payload.size() != 1)
            return std::nullopt;
        programmingMode_ = false;
        ++counts_.releases;
        return std::vector<uint8_t>{};
    case kBusScript: return RunScript(payload);
    default: return std::nullopt;
    }
}

// Segments after the command byte: a count n (1 to 7Fh) and n bytes sent as
// one transfer (a single address byte with bit 0 set addresses the device
// for the read that follows), or 80h + n to read n bytes; 00h ends it.
std::optional<std::vector<uint8_t>> OpticalInterface::RunScript(const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> read;
    int readAddress = -1;
    size_t pos = 1;
    while (pos < payload.size()) {
        uint8_t segment = payload[pos++];
        if (segment == 0x00) {
            if (pos != payload.size())
                return std::nullopt;
            if (read.empty())
                return std::vector<uint8_t>{};
            read.insert(read.begin(), kStatusDone);
            if (read.size() > kMaxReplyPayload)
                return std::nullopt;
            return read;
        }
        if (segment < kReadSegment) {
            if (pos + segment > payload.size())
                return std::nullopt;
            const uint8_t* bytes = payload.data() + pos;
            pos += segment;
            // An odd first byte starts no transfer. The address is kept for the read segments
            // after it until another replaces it: 02h 4Eh 0Ah, 01h 4Fh, 86h, 00h selects the data
            // window and reads six bytes.
            if (bytes[0] & 1) {
                if (segment != 1)
                    return std::nullopt;
                readAddress = bytes[0];
            } else if (!bus_.Write(bytes, segment)) {
                return std::nullopt;
            }
            continue;
        }
        int count = segment - kReadSegment;
        // One place is left for the status byte: 20 bytes read in all pass, 21 do not.
        if (count == 0 || readAddress < 0 || read.size() + count >= kMaxReplyPayload)
            return std::nullopt;
        size_t at = read.size();
        read.resize(at + size_t(count));
        if (!bus_.Read(uint8_t(readAddress), read.data() + at, count))
            return std::nullopt;
    }
    return std::nullopt; // no end byte
}

} // namespace vxnsim
