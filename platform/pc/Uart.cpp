/*
 * Turns register accesses into line traffic and line reports into register state and interrupts.
 * Register accesses and clock events work under the interrupt lock, while reports from the line
 * are first stored under inboxMutex_ and carried into the registers afterwards. Where both locks
 * are held, the interrupt lock is taken first. Scheduled events carry the generation_ they were
 * made in and change no register once Reset has raised it. Changes that can affect an interrupt
 * source end in UpdateInterrupt, which may run the interrupt routine and so re-enter Read and
 * Write.
 */
#include "platform/pc/Uart.h"

#include "platform/host/Clock.h"
#include "platform/pc/HardwareLock.h"
#include "platform/pc/Pic.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace pc {
namespace {

constexpr unsigned kRegData = 0, kRegIer = 1, kRegIir = 2, kRegLcr = 3, kRegMcr = 4, kRegLsr = 5, kRegMsr = 6,
                   kRegScratch = 7;
constexpr uint8_t kLcrDivisorLatch = 0x80;
constexpr uint8_t kIerReceived = 0x01, kIerThrEmpty = 0x02, kIerLineStatus = 0x04, kIerModemStatus = 0x08;
constexpr uint8_t kIirNone = 0x01, kIirLineStatus = 0x06, kIirReceived = 0x04, kIirThrEmpty = 0x02,
                  kIirModemStatus = 0x00;
constexpr uint8_t kMsrDeltaCts = 0x01, kMsrDeltaDsr = 0x02, kMsrTrailingRi = 0x04, kMsrDeltaDcd = 0x08;
constexpr unsigned kUartClockHz = 115200;

double NowUs() { return double(host::NowMs()) * 1000.0; }

// A character that follows the previous one within the clock's millisecond
// rounding continues from where that one ended, so back-to-back characters do
// not drift by the rounding; after an idle line it starts now, never earlier.
double StartUs(double lineFreeUs)
{
    // With the line free at 5300 us, a start at 6000 counts from 5300 and a start at 9000 from
    // 9000. A line still busy gives a negative difference, so the character queues behind the
    // current one.
    double nowUs = NowUs();
    return nowUs - lineFreeUs < 1000.0 ? lineFreeUs : nowUs;
}

// Rounds up so that an event does not come before the character has ended: 1041.7 us becomes 2 ms.
uint64_t CeilMs(double us) { return uint64_t(std::ceil(us / 1000.0)); }

bool SameSettings(const LineSettings& a, const LineSettings& b)
{
    return a.baud == b.baud && a.dataBits == b.dataBits && a.parity == b.parity && a.stopHalfBits == b.stopHalfBits;
}

} // namespace

// CTS, DSR and DCD count in both directions, RI only when it drops. Going from CTS and RI to no
// lines gives kMsrDeltaCts and kMsrTrailingRi.
uint8_t ModemDeltas(uint8_t before, uint8_t after)
{
    const uint8_t changed = uint8_t(before ^ after);
    uint8_t deltas = 0;
    if (changed & kModemCts)
        deltas |= kMsrDeltaCts;
    if (changed & kModemDsr)
        deltas |= kMsrDeltaDsr;
    if ((before & kModemRi) && !(after & kModemRi))
        deltas |= kMsrTrailingRi;
    if (changed & kModemDcd)
        deltas |= kMsrDeltaDcd;
    return deltas;
}

double CharacterTimeUs(const LineSettings& s)
{
    // Divisor 0 yields baud 0. Such characters take no time, and the division below is avoided.
    if (s.baud == 0)
        return 0;
    // One start bit, data, optional parity and the stop bits: 8 data bits, no parity and one stop
    // bit make 10 bits, about 1041.7 us at 9600 baud.
    double bits = 1 + s.dataBits + (s.parity == Parity::None ? 0 : 1) + s.stopHalfBits / 2.0;
    return bits * 1e6 / s.baud;
}

Uart::Uart(int irq) : irq_(irq) { PowerOn(); }

void Uart::PowerOn()
{
    rbr_ = ier_ = mcr_ = scratch_ = 0;
    lcr_ = 0x03;     // 8 data bits, 1 stop bit, no parity
    divisor_ = 0x0C; // 9600 baud
    lsr_ = kLsrThrEmpty | kLsrTransmitterEmpty;
    modemLines_ = modemDeltas_ = 0;
    transmitting_ = holdingFull_ = thrEmptyPending_ = false;
    txLineFreeUs_ = 0;
    // Makes the next ConfigureLineIfChanged tell the line its format even if the values match the
    // last ones sent.
    everConfigured_ = false;
}

LineSettings Uart::Settings() const
{
    LineSettings s;
    s.baud = divisor_ ? kUartClockHz / divisor_ : 0;
    // Worked through for LCR 1Bh: the low bits 3 give 8 data bits, 08h turns parity on, 10h
    // without 20h makes it even, and a clear 04h leaves one stop bit (2 halves). With 04h set, 5
    // data bits get 3 halves and longer characters 4.
    s.dataBits = 5 + (lcr_ & 0x03);
    if (!(lcr_ & 0x08))
        s.parity = Parity::None;
    else if (lcr_ & 0x20)
        s.parity = (lcr_ & 0x10) ? Parity::Space : Parity::Mark;
    else
        s.parity = (lcr_ & 0x10) ? Parity::Even : Parity::Odd;
    s.stopHalfBits = !(lcr_ & 0x04) ? 2 : (s.dataBits == 5 ? 3 : 4);
    return s;
}

// Changes nothing, so UpdateInterrupt can ask as often as it likes. The acknowledgement that goes
// with reading IIR is done in Read.
uint8_t Uart::InterruptIdentification() const
{
    if ((ier_ & kIerLineStatus) && (lsr_ & kLineErrorBits))
        return kIirLineStatus;
    if ((ier_ & kIerReceived) && (lsr_ & kLsrDataReady))
        return kIirReceived;
    if ((ier_ & kIerThrEmpty) && thrEmptyPending_)
        return kIirThrEmpty;
    if ((ier_ & kIerModemStatus) && modemDeltas_)
        return kIirModemStatus;
    return kIirNone;
}

// The level is worked out afresh from the registers each time, so a call too many does no harm.
// The comparison is with kIirNone because 0 is a real source, modem status.
void Uart::UpdateInterrupt() { SetIrqLevel(irq_, (mcr_ & kMcrOut2) && InterruptIdentification() != kIirNone); }

uint8_t Uart::Read(unsigned offset)
{
    HardwareLock guard(InterruptMutex());
    uint8_t value = 0;
    bool dlab = lcr_ & kLcrDivisorLatch;
    switch (offset & 7) {
    case kRegData:
        // Cases that return directly, like this one, change no state and need no UpdateInterrupt.
        if (dlab)
            return uint8_t(divisor_ & 0xFF);
        value = rbr_;
        // Only the flag goes: RBR keeps its byte, and a second read returns it again.
        lsr_ &= uint8_t(~kLsrDataReady);
        break;
    case kRegIer: return dlab ? uint8_t(divisor_ >> 8) : ier_;
    case kRegIir:
        value = InterruptIdentification();
        // If received data outranks a pending THRE, this read reports the data and THRE stays
        // pending for a later read.
        if (value == kIirThrEmpty)
            thrEmptyPending_ = false;
        break;
    case kRegLcr: return lcr_;
    case kRegMcr: return mcr_;
    case kRegLsr:
        value = lsr_;
        lsr_ &= uint8_t(~kLineErrorBits);
        break;
    case kRegMsr:
        // Asks the line first, so that a driver polling MSR sees the present state without waiting
        // for an event. Without an answer the last known lines stand. Any change found shows up in
        // the delta bits of this same read.
        if (line_) {
            if (auto lines = line_->CurrentModemLines())
                ApplyModemLines(*lines, 0);
        }
        value = uint8_t(modemLines_ | modemDeltas_);
        modemDeltas_ = 0;
        break;
    case kRegScratch: return scratch_;
    }
    UpdateInterrupt();
    return value;
}

void Uart::Write(unsigned offset, uint8_t value)
{
    HardwareLock guard(InterruptMutex());
    bool dlab = lcr_ & kLcrDivisorLatch;
    switch (offset & 7) {
    case kRegData:
        // Half a divisor is not passed on. The line hears of the new rate when LCR is written with
        // the latch bit clear.
        if (dlab) {
            divisor_ = uint16_t((divisor_ & 0xFF00) | value);
            return;
        }
        thrEmptyPending_ = false;
        if (transmitting_) {
            holding_ = value; // a second write before THRE overwrites the first
            holdingFull_ = true;
            lsr_ &= uint8_t(~(kLsrThrEmpty | kLsrTransmitterEmpty));
        } else {
            StartTransmit(value);
        }
        break;
    case kRegIer: {
        if (dlab) {
            divisor_ = uint16_t((divisor_ & 0x00FF) | (value << 8));
            return;
        }
        // Turning this interrupt on while THR is already empty raises it at once, which lets a
        // driver start sending from its interrupt routine. Writing the same IER value again does
        // not raise it a second time.
        bool thrEmptyEnabled = !(ier_ & kIerThrEmpty) && (value & kIerThrEmpty);
        ier_ = value & 0x0F;
        if (thrEmptyEnabled && (lsr_ & kLsrThrEmpty))
            thrEmptyPending_ = true;
        break;
    }
    case kRegLcr:
        lcr_ = value;
        // Writing LCR 83h, both divisor bytes and then LCR 03h leads to one Configure at most,
        // with the complete divisor.
        if (!(lcr_ & kLcrDivisorLatch))
            ConfigureLineIfChanged();
        return;
    case kRegMcr: {
        uint8_t changed = uint8_t((mcr_ ^ value) & (kMcrDtr | kMcrRts));
        bool dtrRaised = (changed & kMcrDtr) && (value & kMcrDtr);
        mcr_ = value & 0x1F;
        // A failure the line has reported counts at once, before its event
        // has told it: a DTR raise in between opens the line again too.
        const bool failed = lineFailed_ || failedLine_.load() == lineNumber_.load();
        // The number goes up before reopen_ runs, so a failure event of the old line that is still
        // waiting no longer matches and is dropped. Without a failure, a change of DTR or RTS is
        // simply passed to the line.
        if (dtrRaised && failed && reopen_) {
            lineFailed_ = false; // a new attempt, whose failure is told again
            ++lineNumber_;
            reopen_(); // a new line gets the modem control from Attach
        } else if (changed && line_)
            line_->SetModemControl(mcr_ & kMcrDtr, mcr_ & kMcrRts);
        break;
    }
    case kRegScratch: scratch_ = value; return;
    default: // IIR, LSR and MSR are read-only here
        return;
    }
    UpdateInterrupt();
}

void Uart::ConfigureLineIfChanged()
{
    // Called with the interrupt lock held. The inbox lock is added for rxCharacterUs_, which
    // belongs to the receive timing.
    LineSettings s = Settings();
    if (everConfigured_ && SameSettings(s, configured_))
        return;
    configured_ = s;
    everConfigured_ = true;
    {
        std::lock_guard<std::mutex> inbox(inboxMutex_);
        rxCharacterUs_ = CharacterTimeUs(s);
    }
    if (line_)
        line_->Configure(s);
}

void Uart::StartTransmit(uint8_t byte)
{
    // At 9600 baud, a start at 10000 us ends at 11041.7 and its event comes at 12 ms. The next
    // character counts from 11041.7, not 12000, and ends at 12083.3, so rounding does not add up.
    double doneUs = StartUs(txLineFreeUs_) + CharacterTimeUs(Settings());
    txLineFreeUs_ = doneUs;
    transmitting_ = true;
    lsr_ &= uint8_t(~(kLsrThrEmpty | kLsrTransmitterEmpty));
    uint64_t doneMs = CeilMs(doneUs);
    // Without a line the byte goes nowhere, but the timing and the THRE events run just the same.
    if (line_)
        line_->Transmit(byte, doneMs);
    uint64_t generation = generation_.load();
    host::Schedule(doneMs, [this, generation] { TransmitDone(generation); });
}

void Uart::TransmitDone(uint64_t generation)
{
    {
        HardwareLock guard(InterruptMutex());
        // Drops an event from before a Reset, which would otherwise end a character that a new
        // transmission has just begun.
        if (generation != generation_.load() || !transmitting_)
            return;
        if (holdingFull_) {
            holdingFull_ = false;
            StartTransmit(holding_);
            // Must follow StartTransmit, which clears both flags. THR is free again, while the
            // transmitter stays busy with the byte from the holding register.
            lsr_ |= kLsrThrEmpty;
        } else {
            transmitting_ = false;
            lsr_ |= kLsrThrEmpty | kLsrTransmitterEmpty;
        }
        thrEmptyPending_ = true;
        UpdateInterrupt();
    }
}

// May run on a thread of the line, so it does not touch the registers until it holds the interrupt
// lock.
void Uart::Received(uint8_t byte, uint8_t lineErrors)
{
    uint64_t atMs;
    uint64_t generation = generation_.load();
    {
        std::lock_guard<std::mutex> inbox(inboxMutex_);
        if (inbox_.size() >= kReceiveBacklog) {
            backlogOverrun_ = true;
            return;
        }
        inbox_.emplace_back(byte, lineErrors);
        // One take is enough for the whole inbox. Whoever sets takeScheduled_ owes that take, and
        // later characters rely on it.
        if (takeScheduled_)
            return;
        takeScheduled_ = true;
        // One that arrives within the clock's rounding of the moment RBR is
        // free goes in now: a paced peer then costs one event per character.
        double nowUs = NowUs();
        // With now at 20000 us, RBR free at 20400 gives 20 ms, which is now, while 21500 gives 22
        // ms.
        atMs = rxLineFreeUs_ - nowUs < 1000.0 ? uint64_t(nowUs / 1000.0) : CeilMs(rxLineFreeUs_);
    }
    // Taken in on the caller's thread when the interrupt lock is free: no
    // hand-off to the timer thread for a character from a reader thread.
    auto takeHere = [this, generation] {
        // Never waits for the lock. If it is busy, the function goes on to schedule the take that
        // takeScheduled_ has promised.
        HardwareLock guard(InterruptMutex(), std::try_to_lock);
        if (!guard.Owns())
            return false;
        TakeReceivedLocked(generation);
        return true;
    };
    if (atMs <= host::NowMs() && host::RunHere(takeHere))
        return;
    host::Schedule(atMs, [this, generation] { TakeReceived(generation); });
}

void Uart::TakeReceived(uint64_t generation)
{
    HardwareLock guard(InterruptMutex());
    TakeReceivedLocked(generation);
}

// Moves characters from the inbox into RBR until the inbox is empty or the next one is not yet
// due, and in the latter case schedules its own continuation. takeScheduled_ stays set as long as
// such a continuation is waiting.
void Uart::TakeReceivedLocked(uint64_t generation)
{
    // takeScheduled_ is left alone here: Reset has cleared it, and it may already belong to a take
    // of the new generation.
    if (generation != generation_.load())
        return;
    for (size_t taken = 0;; ++taken) {
        std::pair<uint8_t, uint8_t> item;
        uint64_t nextMs = 0;
        {
            std::lock_guard<std::mutex> inbox(inboxMutex_);
            if (inbox_.empty()) {
                takeScheduled_ = false;
                return;
            }
            // Behind a character taken in, the next is due when that one's
            // time is over; a batch stops at the first not yet due.
            if (taken > 0 && rxLineFreeUs_ - NowUs() >= 1000.0) {
                nextMs = CeilMs(rxLineFreeUs_);
            } else {
                item = inbox_.front();
                inbox_.pop_front();
                if (backlogOverrun_) {
                    item.second |= kLineOverrun;
                    backlogOverrun_ = false;
                }
                // A character that was already waiting starts exactly where the last one ended,
                // however late this event runs. After a gap, StartUs decides.
                rxLineFreeUs_ = (rxContinuous_ ? rxLineFreeUs_ : StartUs(rxLineFreeUs_)) + rxCharacterUs_;
                rxContinuous_ = !inbox_.empty();
            }
        }
        if (nextMs) {
            host::Schedule(nextMs, [this, generation] { TakeReceived(generation); });
            return;
        }
        // The driver has not read the previous byte, which the next line overwrites.
        if (lsr_ & kLsrDataReady)
            lsr_ |= kLineOverrun;
        rbr_ = item.first;
        lsr_ |= uint8_t(kLsrDataReady | (item.second & kLineErrorBits));
        // The inner block has released inboxMutex_ by now, since the interrupt routine may run
        // here and reach code that takes it. The inbox is therefore looked at again afterwards.
        UpdateInterrupt();
        std::lock_guard<std::mutex> inbox(inboxMutex_);
        if (inbox_.empty()) {
            takeScheduled_ = false;
            return;
        }
        // The interrupt routine took the character at once: the ones behind
        // it are taken in together when the last of them is due (at most
        // kReceiveBatch), one event for a reply instead of one a character.
        // Anyone else (a polling driver, interrupts off) gets them singly.
        if (!(lsr_ & kLsrDataReady)) {
            // If three characters wait and the next may enter at 11041.7 us, two more character
            // times of 1041.7 give 13125, so one event at 14 ms takes in all three.
            double lastUs = rxLineFreeUs_; // added up as the characters will be
            for (size_t i = 1; i < std::min(inbox_.size(), kReceiveBatch); ++i)
                lastUs += rxCharacterUs_;
            uint64_t lastMs = CeilMs(lastUs);
            if (lastMs > host::NowMs()) {
                host::Schedule(lastMs, [this, generation] { TakeReceived(generation); });
                return;
            }
            continue; // already due
        }
        host::Schedule(CeilMs(rxLineFreeUs_), [this, generation] { TakeReceived(generation); });
        return;
    }
}

// Notifications are merged into the state they describe: at most one event
// of each kind waits, whatever the rate at which a line reports.
void Uart::ModemLines(uint8_t lines, uint8_t deltas)
{
    // The low four bits of MSR hold the deltas, so line state is limited to the high four.
    lines &= 0xF0;
    uint64_t generation = generation_.load();
    {
        std::lock_guard<std::mutex> inbox(inboxMutex_);
        if (pendingModem_) {
            // Keeps a change that later reports undo: CTS dropping and returning leaves the last
            // state as it was, but the delta bit stays.
            pendingModem_->deltas |= uint8_t(ModemDeltas(pendingModem_->last, lines) | deltas);
            pendingModem_->last = lines;
            return;
        }
        pendingModem_ = PendingModemLines{lines, lines, deltas};
    }
    host::Schedule(host::NowMs(), [this, generation] { TakeModemLines(generation); });
}

void Uart::TakeModemLines(uint64_t generation)
{
    HardwareLock guard(InterruptMutex());
    std::optional<PendingModemLines> pending;
    {
        std::lock_guard<std::mutex> inbox(inboxMutex_);
        pending.swap(pendingModem_);
    }
    if (!pending || generation != generation_.load())
        return;
    // The first report is compared with the register and the last one brings the changes in
    // between. If MSR shows CTS and the reports were off, then on, CTS ends up set with its delta
    // bit, which comparing the last report alone would miss.
    ApplyModemLines(pending->first, 0);
    ApplyModemLines(pending->last, pending->deltas);
    UpdateInterrupt();
}

void Uart::ApplyModemLines(uint8_t lines, uint8_t deltas)
{
    lines &= 0xF0;
    // Deltas are ORed in and build up until MSR is read.
    modemDeltas_ |= uint8_t(ModemDeltas(modemLines_, lines) | (deltas & 0x0F));
    modemLines_ = lines;
}

void Uart::LineErrors(uint8_t errors)
{
    uint64_t generation = generation_.load();
    {
        std::lock_guard<std::mutex> inbox(inboxMutex_);
        const bool scheduled = pendingLineErrors_ != 0;
        pendingLineErrors_ |= uint8_t(errors & kLineErrorBits);
        // An event is already waiting, or the report held none of the line error bits.
        if (scheduled || pendingLineErrors_ == 0)
            return;
    }
    host::Schedule(host::NowMs(), [this, generation] {
        HardwareLock guard(InterruptMutex());
        uint8_t pending;
        {
            std::lock_guard<std::mutex> inbox(inboxMutex_);
            pending = std::exchange(pendingLineErrors_, uint8_t(0));
        }
        if (generation != generation_.load())
            return;
        lsr_ |= pending;
        UpdateInterrupt();
    });
}

void Uart::LineFailed(const std::string& reason)
{
    uint64_t generation = generation_.load();
    uint64_t lineNumber = lineNumber_.load();
    // Set at once, ahead of the event, so that an MCR write can already see the failure.
    failedLine_ = lineNumber;
    host::Schedule(host::NowMs(), [this, generation, lineNumber, reason] {
        std::function<void(const std::string&)> reported;
        {
            HardwareLock guard(InterruptMutex());
            // Lets through one report per line: a Reset, a newer line or a failure already told
            // makes this event void.
            if (generation != generation_.load() || lineNumber != lineNumber_.load() || lineFailed_)
                return;
            lineFailed_ = true;
            // The driver sees a failed line as all modem lines dropping, with delta bits for those
            // that were on.
            ApplyModemLines(0, 0);
            UpdateInterrupt();
            // Copied so that it can be called after the lock is released, even if SetLineEvents
            // replaces it meanwhile.
            reported = reported_;
        }
        if (reported)
            reported(reason);
    });
}

std::optional<int> Uart::LineRoundTripMs()
{
    HardwareLock guard(InterruptMutex());
    // No line gives 0, a known round trip of nothing. An empty result can come only from the line
    // itself.
    if (!line_)
        return 0;
    return line_->RoundTripMs();
}

bool Uart::ModemLinesFollowControl()
{
    HardwareLock guard(InterruptMutex());
    return !line_ || line_->ModemLinesFollowControl();
}

std::optional<uint8_t> Uart::ModemLinesBeforeLastControl()
{
    HardwareLock guard(InterruptMutex());
    if (!line_)
        return std::nullopt;
    return line_->ModemLinesBeforeLastControl();
}

void Uart::SetLineEvents(std::function<void(const std::string&)> reported, std::function<void()> reopen)
{
    HardwareLock guard(InterruptMutex());
    reported_ = std::move(reported);
    reopen_ = std::move(reopen);
}

void Uart::Attach(std::unique_ptr<LineBackend> line)
{
    std::unique_ptr<LineBackend> old;
    {
        HardwareLock guard(InterruptMutex());
        // Moved out so that its destructor does not run under the lock taken here. SimLine's, for
        // one, waits for a device call in progress.
        old = std::move(line_);
    }
    if (old) {
        old.reset(); // closed before the next line: what it tells on its way out is void
        HardwareLock guard(InterruptMutex());
        // Raised after the old line is gone, so a failure it reports while closing still carries
        // the old number and is dropped.
        ++lineNumber_;
        lineFailed_ = false;
    }
    HardwareLock guard(InterruptMutex());
    line_ = std::move(line);
    // A new line has heard nothing yet, so the format goes out even if the registers have not
    // changed, followed by DTR and RTS.
    everConfigured_ = false;
    ConfigureLineIfChanged();
    if (line_)
        line_->SetModemControl(mcr_ & kMcrDtr, mcr_ & kMcrRts);
}

void Uart::Reset()
{
    // Declared outside the block, so the old line is destroyed after both locks are released.
    std::unique_ptr<LineBackend> old;
    {
        HardwareLock guard(InterruptMutex());
        ++generation_;
        ++lineNumber_;
        old = std::move(line_);
        lineFailed_ = false;
        PowerOn();
        std::lock_guard<std::mutex> inbox(inboxMutex_);
        inbox_.clear();
        takeScheduled_ = false;
        pendingModem_.reset();
        pendingLineErrors_ = 0;
        backlogOverrun_ = false;
        rxContinuous_ = false;
        rxLineFreeUs_ = 0;
        // Needs the registers PowerOn has just set: 9600 baud with 8 data bits gives about 1041.7
        // us.
        rxCharacterUs_ = CharacterTimeUs(Settings());
        UpdateInterrupt();
    }
}

} // namespace pc
