// The line side of an emulated UART: what is behind the port (a host serial
// device, an RFC 2217 server, the in-process device model).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pc {

enum class Parity { None, Odd, Even, Mark, Space };

struct LineSettings {
    unsigned baud = 0; // 0 while the divisor is 0
    int dataBits = 5;
    Parity parity = Parity::None;
    int stopHalfBits = 2; // 2 = 1 stop bit, 3 = 1.5, 4 = 2
};

// Microseconds one character takes on the line: start bit, data, parity, stop.
double CharacterTimeUs(const LineSettings& settings);

// Modem status lines as the UART's MSR shows them (upper nibble).
constexpr uint8_t kModemCts = 0x10;
constexpr uint8_t kModemDsr = 0x20;
constexpr uint8_t kModemRi = 0x40;
constexpr uint8_t kModemDcd = 0x80;

// The MSR change bits (lower nibble) of a change of the modem lines from
// `before` to `after` (upper-nibble bits above).
uint8_t ModemDeltas(uint8_t before, uint8_t after);

// Line errors as the UART's LSR shows them.
constexpr uint8_t kLineOverrun = 0x02;
constexpr uint8_t kLineParity = 0x04;
constexpr uint8_t kLineFraming = 0x08;
constexpr uint8_t kLineBreak = 0x10;
constexpr uint8_t kLineErrorBits = 0x1E;

// What a backend reports to its UART; callable from any thread, never blocks
// on the interrupt lock. Received characters are taken in at the line's rate;
// one due at once may be taken in on the caller's thread, running the
// interrupt routine there, so a caller of Received holds no lock that the
// backend's own calls below take (a recursive one it may).
class LineSide {
public:
    virtual ~LineSide() = default;
    virtual void Received(uint8_t byte, uint8_t lineErrors = 0) = 0;
    // lines: the upper-nibble bits above; deltas: changes the far end saw
    // (MSR lower-nibble layout) in addition to those the UART works out.
    virtual void ModemLines(uint8_t lines, uint8_t deltas = 0) = 0;
    virtual void LineErrors(uint8_t errors) = 0;
    // The line has stopped working (a device gone, a connection closed or
    // stuck): the modem status lines drop and nothing more arrives from it.
    virtual void LineFailed(const std::string& reason) = 0;
};

// Called by the UART under the interrupt lock; must not wait for it, nor for
// the far end: no call blocks on a device or the network.
class LineBackend {
public:
    virtual ~LineBackend() = default;
    virtual void Configure(const LineSettings& settings) = 0;
    virtual void SetModemControl(bool dtr, bool rts) = 0;
    // A character starts on the line now; it has left it at doneAtMs.
    virtual void Transmit(uint8_t byte, uint64_t doneAtMs) = 0;
    // The modem lines as they are now, for a read of the MSR, when the
    // backend can find out; otherwise the last ones reported stand.
    virtual std::optional<uint8_t> CurrentModemLines() { return std::nullopt; }
    // Milliseconds from a request to the far end to its answer, which every
    // wait for the far end allows for; 0 on a local line; none while it is
    // being measured.
    virtual std::optional<int> RoundTripMs() { return 0; }
    // The modem lines last reported follow the last change of DTR and RTS: on
    // a distant line, the far end has answered the change and reported the
    // lines since. A local line's always do.
    virtual bool ModemLinesFollowControl() { return true; }
    // On a distant line, the modem lines as the far end reported them just
    // before it took the last change of DTR or RTS; none until it has
    // answered the change, and on a local line.
    virtual std::optional<uint8_t> ModemLinesBeforeLastControl() { return std::nullopt; }
};

// The backend a VXN_COMn value names: a device path, "rfc2217://HOST:PORT",
// "sim" or "sim:OPTIONS". Null with *error set when it cannot be opened. An
// RFC 2217 line connects in the background and reports a failed connection
// through LineFailed.
std::unique_ptr<LineBackend> OpenLine(const std::string& setting, LineSide& side, std::string* error);

std::unique_ptr<LineBackend> OpenSerialDevice(const std::string& path, LineSide& side, std::string* error);
std::unique_ptr<LineBackend> OpenRfc2217(const std::string& hostAndPort, LineSide& side, std::string* error);
std::unique_ptr<LineBackend> OpenSimLine(const std::string& options, LineSide& side, std::string* error);

} // namespace pc
