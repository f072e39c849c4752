// The RFC 2217 client's whole exchange against a hostile server: its bytes,
// split into reads as the input says, interleaved with the port's own
// settings, modem control and data. The client must answer each negotiation
// request at most once (never more than three bytes of answer per request),
// deliver exactly the server's data, report only the modem lines the server
// sent, and take the COM-PORT-OPTION as agreed only after the server's DO.
#include "platform/pc/Rfc2217Session.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace pc::rfc2217;

// What the server's bytes hold, by the client's own decoder, read by read.
struct Heard {
    size_t requests = 0;
    bool doComPort = false;
    std::vector<uint8_t> data;
    std::vector<uint8_t> lines;
    Decoder decoder{{[this](uint8_t b) { data.push_back(b); },
                     [this](uint8_t verb, uint8_t option) {
                         ++requests;
                         doComPort |= verb == kDo && option == kOptionComPort;
                     },
                     [this](const std::vector<uint8_t>& sub) {
                         if (sub.size() >= 3 && sub[0] == kOptionComPort && sub[1] == kNotifyModemstate + kServerOffset)
                             lines.push_back(uint8_t(sub[2] & 0xF0));
                     }}};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the read sizes and the client's actions between reads.
    uint8_t plan = size ? data[0] : 0;
    const uint8_t* stream = size ? data + 1 : data;
    size_t length = size ? size - 1 : 0;

    std::vector<uint8_t> delivered, lines;
    Session session({[&](uint8_t b) { delivered.push_back(b); }, [&](uint8_t l) { lines.push_back(l); }, {}});
    size_t opening = session.Output().size();
    size_t actionBytes = 0;
    bool acceptedEarly = false;
    Heard heard;
    for (size_t offset = 0, turn = 0; offset < length; ++turn) {
        size_t read = std::min<size_t>(1 + (plan + turn * 7) % 13, length - offset);
        session.Feed(stream + offset, read);
        heard.decoder.Feed(stream + offset, read);
        offset += read;
        if (session.Accepted() && !heard.doComPort)
            acceptedEarly = true;
        size_t before = session.Output().size();
        switch ((plan >> 4) + turn % 4) {
        case 0: session.Transmit(uint8_t(turn)); break;
        case 1: session.SetModemControl(turn & 1, turn & 2); break;
        case 2: session.Configure({1200, 8, pc::Parity::None, 4}); break;
        default: session.QueryModemState(int64_t(turn) * 50);
        }
        actionBytes += session.Output().size() - before;
    }
    if (acceptedEarly || delivered != heard.data || lines != heard.lines)
        std::abort();
    // Answers: three bytes a request at most; the rest is the client's own
    // (its opening, what it queues on acceptance, and the actions).
    constexpr size_t kAcceptance = 200;
    if (session.Output().size() > opening + 3 * heard.requests + kAcceptance + actionBytes)
        std::abort();
    return 0;
}
