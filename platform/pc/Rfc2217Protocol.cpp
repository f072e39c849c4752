/*
 * Turns received telnet bytes into callbacks and builds the sequences for the other direction.
 * Decoder keeps its state, verb and partial subnegotiation between Feed calls, so a sequence may
 * be split across reads at any byte. Callbacks run inside Feed, in stream order; the Append
 * functions hold no state and add to the end of the caller's buffer.
 */
#include "platform/pc/Rfc2217Protocol.h"

namespace pc::rfc2217 {

void Decoder::Feed(const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint8_t b = bytes[i];
        switch (state_) {
        case State::Data:
            if (b == kIac)
                state_ = State::Iac;
            else if (handler_.data)
                handler_.data(b);
            break;
        case State::Iac:
            if (b == kIac) {
                state_ = State::Data;
                if (handler_.data)
                    handler_.data(kIac);
            } else if (b >= kWill && b <= kDont) {
                verb_ = b;
                state_ = State::Option;
            } else if (b == kSb) {
                sub_.clear();
                subTooLong_ = false;
                state_ = State::Sub;
            } else {
                state_ = State::Data; // NOP, GA and the other commands carry nothing here
            }
            break;
        case State::Option:
            state_ = State::Data;
            if (handler_.negotiation)
                handler_.negotiation(verb_, b);
            break;
        case State::Sub:
            if (b == kIac)
                state_ = State::SubIac;
            else
                AddToSubnegotiation(b);
            break;
        case State::SubIac:
            if (b == kIac) {
                state_ = State::Sub;
                AddToSubnegotiation(kIac);
            } else {
                // Any byte but IAC ends the subnegotiation, but only SE delivers it: one cut short
                // by another command is dropped.
                state_ = State::Data;
                if (b == kSe && !subTooLong_ && !sub_.empty() && handler_.subnegotiation)
                    handler_.subnegotiation(sub_);
            }
            break;
        }
    }
}

void Decoder::AddToSubnegotiation(uint8_t byte)
{
    // Of 70 bytes the first 64 are kept and 6 counted; the flag then stops the truncated content
    // from being delivered.
    if (sub_.size() < kMaxSubnegotiation) {
        sub_.push_back(byte);
    } else {
        subTooLong_ = true;
        ++oversizeBytes_;
    }
}

void AppendData(std::vector<uint8_t>& out, uint8_t byte)
{
    out.push_back(byte);
    if (byte == kIac)
        out.push_back(kIac);
}

void AppendNegotiation(std::vector<uint8_t>& out, uint8_t verb, uint8_t option)
{
    out.insert(out.end(), {kIac, verb, option});
}

void AppendComPortCommand(std::vector<uint8_t>& out, uint8_t command, const std::vector<uint8_t>& value)
{
    // Only the value needs doubling: 01 FF goes out as 01 FF FF before the closing IAC SE.
    out.insert(out.end(), {kIac, kSb, kOptionComPort, command});
    for (uint8_t b : value)
        AppendData(out, b);
    out.insert(out.end(), {kIac, kSe});
}

} // namespace pc::rfc2217
