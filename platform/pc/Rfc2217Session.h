// The client's side of an RFC 2217 connection, without the socket: the bytes
// it has to send and what it makes of the server's bytes. Option negotiation
// follows the Q method (RFC 1143): each request is answered once, answers to
// our own requests are not answered. Not thread-safe: the line serialises.
#pragma once

#include "platform/pc/LineBackend.h"
#include "platform/pc/Rfc2217Protocol.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pc::rfc2217 {

class Session {
public:
    struct Events {
        std::function<void(uint8_t)> data;
        std::function<void(uint8_t lines)> modemLines;
        std::function<void(uint8_t errors)> lineErrors;
    };
    // Queues the client's opening requests: WILL BINARY, SGA, COM-PORT-OPTION
    // and DO BINARY, SGA.
    explicit Session(Events events);

    // Bytes from the server.
    void Feed(const uint8_t* bytes, size_t count);

    // The server agreed to the COM-PORT-OPTION: the port's settings, modem
    // control and a modem-state query have been queued.
    bool Accepted() const { return accepted_; }
    // The server refused the option, or switched it off.
    bool Refused() const { return refused_; }

    // The port's format and modem control, sent once accepted.
    void Configure(const LineSettings& settings);
    void SetModemControl(bool dtr, bool rts);
    void Transmit(uint8_t byte);
    // Asks the server for the modem lines; nowMs only spaces queries.
    void QueryModemState(int64_t nowMs);
    // The server has answered every change of DTR and RTS sent, and reported
    // the modem lines since: they follow the last change.
    bool ModemLinesFollowControl() const { return linesFollowControl_; }
    // The modem lines the server reported just before it took the latest
    // change of DTR or RTS (each change is preceded by a query): none until
    // it has answered the change.
    std::optional<uint8_t> LinesBeforeLastControl() const { return linesBeforeControl_; }

    // What is to be sent, in order; the line takes bytes from the front.
    std::vector<uint8_t>& Output() { return out_; }

    // What the server has sent so far, by kind, for the line's flood limits
    // and its measure of the round trip.
    struct Traffic {
        uint64_t data = 0;
        uint64_t negotiations = 0;
        uint64_t lineStates = 0;
        uint64_t modemStates = 0;
        uint64_t otherSubnegotiations = 0;
        uint64_t settingAnswers = 0; // answers to SET-BAUDRATE ... SET-CONTROL
        uint64_t oversizeBytes = 0;  // of subnegotiations beyond the longest kept
    };
    Traffic Counts() const;
    // While false (a flood), negotiation requests are counted and left
    // unanswered and unacted on.
    void AnswerRequests(bool answer) { answerRequests_ = answer; }
    // Inside a subnegotiation of the server's.
    bool InSubnegotiation() const { return decoder_.InSubnegotiation(); }

private:
    enum class Q : uint8_t { No, Yes, WantNo, WantYes };
    void Negotiation(uint8_t verb, uint8_t option);
    void Answer(Q& q, bool enable, uint8_t option, uint8_t yes, uint8_t no);
    void Subnegotiation(const std::vector<uint8_t>& sub);
    void QueueSettings();
    void QueueModemControl();
    void QueueQuery();
    void QueueControl(uint8_t value);

    Events events_;
    Decoder decoder_;
    std::vector<uint8_t> out_;
    Q us_[256] = {};
    Q him_[256] = {};
    bool accepted_ = false, refused_ = false;
    std::optional<LineSettings> settings_;
    std::optional<bool> dtr_, rts_;
    bool queryOpen_ = false; // a query sent and not answered yet
    uint64_t controlsSent_ = 0, controlsAnswered_ = 0;
    bool linesFollowControl_ = false;
    std::optional<uint8_t> lines_, linesBeforeControl_;
    uint64_t changeFirstControl_ = 0; // the number of the latest change's first control
    bool answerRequests_ = true;
    Traffic traffic_;
    int64_t queryAtMs_ = 0;
};

} // namespace pc::rfc2217
