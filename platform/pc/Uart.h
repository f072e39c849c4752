// An 8250/16450 UART with its line behind it.
//
// Registers (offsets from the base): 0 RBR/THR (DLL while LCR bit 7 is set),
// 1 IER (DLM), 2 IIR, 3 LCR, 4 MCR, 5 LSR, 6 MSR, 7 scratch. Interrupt sources
// by priority: line status (IIR 06h: overrun, parity, framing, break; cleared
// by reading LSR), received data (04h; cleared by reading RBR), transmitter
// holding register empty (02h; cleared by reading IIR while it is the source
// or by writing THR), modem status (00h; cleared by reading MSR). The interrupt
// output is IER-enabled source pending AND OUT2.
//
// Line events (a character in, THRE, modem and line status) run as events of
// the clock (host/Clock.h), which wakes every waiter after each one. Modem and
// line status reports are merged while their event waits (the last modem
// lines win, the changes between them and the errors accumulate), so a line
// that reports without limit keeps at most one event of each kind pending.
//
// Timing: a character takes CharacterTimeUs of the programmed format on the
// line, both ways, on that clock. THRE is set only when a character has
// left the line (or moved on from the holding register into the shifter
// behind one that just left), so a driver that waits for THRE waits out the
// wire time. Received characters enter RBR one character time apart; one that
// arrives while RBR is still full overwrites it and sets overrun. A line that
// delivers faster than its character rate (a network peer) is held to
// kReceiveBacklog characters waiting for RBR; characters beyond that are lost
// and the next one taken in carries the overrun bit. While an interrupt routine
// takes each character from RBR as it comes, characters that wait for RBR are
// taken in together when the last of a batch is due (as if the routine had run
// late), so a reply costs one wake-up instead of one a character.
#pragma once

#include "platform/pc/LineBackend.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace pc {

constexpr uint8_t kLsrDataReady = 0x01;
constexpr uint8_t kLsrThrEmpty = 0x20;
constexpr uint8_t kLsrTransmitterEmpty = 0x40;
constexpr uint8_t kMcrDtr = 0x01;
constexpr uint8_t kMcrRts = 0x02;
constexpr uint8_t kMcrOut2 = 0x08;
// More than a driver's receive queue (254) and the longest reply frame.
constexpr size_t kReceiveBacklog = 256;
// Characters taken in by one event at most, well below a driver's queue.
constexpr size_t kReceiveBatch = 32;

class Uart final : public LineSide {
public:
    explicit Uart(int irq);

    // Register access; the caller holds the hardware lock or not (it is taken).
    uint8_t Read(unsigned offset);
    void Write(unsigned offset, uint8_t value);

    // Puts a line behind the port (null: no line) and tells it the current
    // format and modem control. Registers keep their values. The line there
    // before is closed first and what it reports is void from then on; a
    // failure that the new line reports while it is being opened, before it
    // is attached (an RFC 2217 connection refused at once), counts for it.
    void Attach(std::unique_ptr<LineBackend> line);
    // Power-on state, no line; events of the earlier line are dropped.
    void Reset();
    // reported: told why a line failed (on the clock's event thread, without
    // the interrupt lock). reopen: called under the interrupt lock when the
    // driver raises DTR on a port whose line has failed; it may Attach a new
    // line and must not wait for the far end.
    void SetLineEvents(std::function<void(const std::string&)> reported, std::function<void()> reopen);

    // The round trip of the line behind the port (LineBackend::RoundTripMs).
    std::optional<int> LineRoundTripMs();
    // Whether the modem lines follow the last change of DTR and RTS
    // (LineBackend::ModemLinesFollowControl).
    bool ModemLinesFollowControl();
    // LineBackend::ModemLinesBeforeLastControl.
    std::optional<uint8_t> ModemLinesBeforeLastControl();

    void Received(uint8_t byte, uint8_t lineErrors) override;
    void ModemLines(uint8_t lines, uint8_t deltas) override;
    void LineErrors(uint8_t errors) override;
    void LineFailed(const std::string& reason) override;

private:
    uint8_t InterruptIdentification() const;
    LineSettings Settings() const;
    void ConfigureLineIfChanged();
    void StartTransmit(uint8_t byte);
    void TransmitDone(uint64_t generation);
    void TakeReceived(uint64_t generation);
    void TakeReceivedLocked(uint64_t generation); // under the interrupt lock
    void TakeModemLines(uint64_t generation);
    void ApplyModemLines(uint8_t lines, uint8_t deltas);
    void UpdateInterrupt(); // last step of every change: may run the ISR
    void PowerOn();

    const int irq_;
    uint8_t rbr_ = 0, ier_ = 0, lcr_ = 0, mcr_ = 0, lsr_ = 0, scratch_ = 0;
    uint8_t modemLines_ = 0, modemDeltas_ = 0;
    uint16_t divisor_ = 0;
    bool transmitting_ = false, holdingFull_ = false, thrEmptyPending_ = false;
    uint8_t holding_ = 0;
    double txLineFreeUs_ = 0;
    LineSettings configured_{};
    bool everConfigured_ = false;
    std::unique_ptr<LineBackend> line_;
    std::atomic<uint64_t> generation_{0};
    std::atomic<uint64_t> lineNumber_{0}; // counts the lines taken away and the reopenings
    bool lineFailed_ = false;
    std::atomic<uint64_t> failedLine_{UINT64_MAX}; // the lineNumber_ of the last line that reported a failure
    std::function<void(const std::string&)> reported_;
    std::function<void()> reopen_;

    // Characters from the line waiting to enter RBR at the line's rate.
    std::mutex inboxMutex_;
    std::deque<std::pair<uint8_t, uint8_t>> inbox_;
    bool takeScheduled_ = false;
    // Modem and line status reported and not yet applied, merged: the first
    // and last modem lines with the changes between them, the errors ORed.
    // Each kind has at most one event waiting.
    struct PendingModemLines {
        uint8_t first, last, deltas;
    };
    std::optional<PendingModemLines> pendingModem_;
    uint8_t pendingLineErrors_ = 0;
    bool backlogOverrun_ = false; // a character was lost: the next one taken in carries overrun
    bool rxContinuous_ = false;   // the next character follows the last one taken in without a gap
    double rxLineFreeUs_ = 0;
    double rxCharacterUs_ = 0;
};

} // namespace pc
