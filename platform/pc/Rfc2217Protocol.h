// Telnet framing and the COM-PORT-OPTION (RFC 2217) codes, for the client side.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pc::rfc2217 {

constexpr uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
constexpr uint8_t kOptionBinary = 0, kOptionSga = 3, kOptionComPort = 44;

// Client-to-server commands; the server answers with the code + 100.
constexpr uint8_t kSetBaudrate = 1, kSetDatasize = 2, kSetParity = 3, kSetStopsize = 4, kSetControl = 5,
                  kNotifyLinestate = 6, kNotifyModemstate = 7, kSetLinestateMask = 10, kSetModemstateMask = 11;
constexpr uint8_t kServerOffset = 100;
constexpr uint8_t kControlNoFlowControl = 1, kControlDtrOn = 8, kControlDtrOff = 9, kControlRtsOn = 11,
                  kControlRtsOff = 12;

// Splits the byte stream from the server into data, option negotiation and
// subnegotiations (IAC doubling undone). A subnegotiation longer than
// kMaxSubnegotiation is dropped; the bytes beyond that length are counted.
class Decoder {
public:
    static constexpr size_t kMaxSubnegotiation = 64;
    struct Handler {
        std::function<void(uint8_t)> data;
        std::function<void(uint8_t verb, uint8_t option)> negotiation;
        std::function<void(const std::vector<uint8_t>&)> subnegotiation; // option byte first
    };
    explicit Decoder(Handler handler) : handler_(std::move(handler)) {}
    void Feed(const uint8_t* bytes, size_t count);
    bool InSubnegotiation() const { return state_ == State::Sub || state_ == State::SubIac; }
    // Bytes of subnegotiations beyond kMaxSubnegotiation, all told.
    uint64_t OversizeBytes() const { return oversizeBytes_; }

private:
    void AddToSubnegotiation(uint8_t byte);
    enum class State { Data, Iac, Option, Sub, SubIac };
    Handler handler_;
    State state_ = State::Data;
    uint8_t verb_ = 0;
    std::vector<uint8_t> sub_;
    bool subTooLong_ = false;
    uint64_t oversizeBytes_ = 0;
};

// A data byte as it goes on the wire (IAC doubled).
void AppendData(std::vector<uint8_t>& out, uint8_t byte);
void AppendNegotiation(std::vector<uint8_t>& out, uint8_t verb, uint8_t option);
// IAC SB COM-PORT-OPTION command value... IAC SE, IAC in the value doubled.
void AppendComPortCommand(std::vector<uint8_t>& out, uint8_t command, const std::vector<uint8_t>& value);

} // namespace pc::rfc2217
