// Bytes from an RFC 2217 server: the Telnet decoder of the client takes any
// stream, gives the same data, negotiations and subnegotiations however the
// stream is split into reads, keeps subnegotiations within their bound, and
// gives back exactly the data bytes that were sent with IAC doubling.
#include "platform/pc/Rfc2217Protocol.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace pc::rfc2217;

struct Decoded {
    std::vector<uint8_t> data;
    std::vector<std::pair<uint8_t, uint8_t>> negotiations;
    std::vector<std::vector<uint8_t>> subnegotiations;
    bool operator==(const Decoded&) const = default;
};

// Feeds the stream in reads of 1 to 16 bytes, the sizes taken in turn from
// sizes; all at once when sizes is empty.
Decoded Decode(const uint8_t* bytes, size_t size, const std::vector<uint8_t>& sizes)
{
    Decoded out;
    Decoder decoder({[&](uint8_t b) { out.data.push_back(b); },
                     [&](uint8_t verb, uint8_t option) { out.negotiations.emplace_back(verb, option); },
                     [&](const std::vector<uint8_t>& sub) { out.subnegotiations.push_back(sub); }});
    size_t offset = 0;
    for (size_t turn = 0; offset < size; ++turn) {
        size_t read = sizes.empty() ? size : 1 + sizes[turn % sizes.size()] % 16;
        read = std::min(read, size - offset);
        decoder.Feed(bytes + offset, read);
        offset += read;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first bytes up to a 0 choose the read sizes; the rest is the stream.
    std::vector<uint8_t> sizes;
    size_t start = 0;
    while (start < size && start < 8 && data[start] != 0)
        sizes.push_back(data[start++]);
    const uint8_t* stream = data + start;
    size_t length = size - start;

    Decoded whole = Decode(stream, length, {});
    if (!(Decode(stream, length, sizes) == whole) || !(Decode(stream, length, {0}) == whole))
        std::abort();
    if (whole.data.size() > length)
        std::abort();
    for (const auto& negotiation : whole.negotiations)
        if (negotiation.first < kWill || negotiation.first > kDont)
            std::abort();
    for (const auto& sub : whole.subnegotiations)
        if (sub.empty() || sub.size() > Decoder::kMaxSubnegotiation)
            std::abort();

    // The stream taken as data, IAC doubled on the way, comes back unchanged
    // and alone, also behind a COM-PORT-OPTION notification.
    std::vector<uint8_t> wire;
    AppendComPortCommand(wire, kNotifyModemstate + kServerOffset, {length ? stream[0] : uint8_t(0)});
    for (size_t i = 0; i < length; ++i)
        AppendData(wire, stream[i]);
    Decoded back = Decode(wire.data(), wire.size(), sizes);
    if (back.data != std::vector<uint8_t>(stream, stream + length) || !back.negotiations.empty() ||
        back.subnegotiations.size() != 1 || back.subnegotiations[0].size() != 3)
        std::abort();
    return 0;
}
