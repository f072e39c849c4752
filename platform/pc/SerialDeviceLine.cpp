// A host serial device through libserialport. Line errors come from the
// terminal driver's error marking (framing, parity, break) and its overrun
// counter.
#include "platform/pc/LineBackend.h"

#include <libserialport.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <atomic>
#include <thread>

namespace pc {
namespace {

constexpr unsigned kReadTimeoutMs = 20;
constexpr unsigned kWriteTimeoutMs = 200;

std::string LastError()
{
    char* text = sp_last_error_message();
    std::string message = text ? text : "unknown error";
    sp_free_error_message(text);
    return message;
}

sp_parity ToSpParity(Parity parity)
{
    switch (parity) {
    case Parity::Odd: return SP_PARITY_ODD;
    case Parity::Even: return SP_PARITY_EVEN;
    case Parity::Mark: return SP_PARITY_MARK;
    case Parity::Space: return SP_PARITY_SPACE;
    default: return SP_PARITY_NONE;
    }
}

// Undoes the error marking of the terminal driver: FF FF is a data FFh,
// FF 00 00 a break, FF 00 c the character c received with an error.
class ErrorMarkDecoder {
public:
    template <typename Emit> void Feed(uint8_t byte, uint8_t errorForMark, Emit emit)
    {
        switch (state_) {
        case 0:
            if (byte == 0xFF)
                state_ = 1;
            else
                emit(byte, 0);
            break;
        case 1:
            state_ = byte == 0x00 ? 2 : 0;
            if (byte != 0x00)
                emit(0xFF, 0);
            break;
        default:
            state_ = 0;
            emit(byte, byte == 0 ? kLineBreak : errorForMark);
        }
    }

private:
    int state_ = 0;
};

class SerialDeviceLine final : public LineBackend {
public:
    SerialDeviceLine(sp_port* port, LineSide& side) : port_(port), side_(side)
    {
        sp_get_port_handle(port_, &fd_);
        reader_ = std::thread([this] { ReadLoop(); });
    }
    ~SerialDeviceLine() override
    {
        stop_ = true;
        reader_.join();
        sp_close(port_);
        sp_free_port(port_);
    }

    void Configure(const LineSettings& s) override
    {
        if (s.baud)
            sp_set_baudrate(port_, int(s.baud));
        sp_set_bits(port_, s.dataBits);
        sp_set_parity(port_, ToSpParity(s.parity));
        sp_set_stopbits(port_, s.stopHalfBits > 2 ? 2 : 1);
        sp_set_flowcontrol(port_, SP_FLOWCONTROL_NONE);
        parity_ = s.parity != Parity::None;
        MarkErrors();
    }
    void SetModemControl(bool dtr, bool rts) override
    {
        sp_set_dtr(port_, dtr ? SP_DTR_ON : SP_DTR_OFF);
        sp_set_rts(port_, rts ? SP_RTS_ON : SP_RTS_OFF);
    }
    void Transmit(uint8_t byte, uint64_t) override { sp_blocking_write(port_, &byte, 1, kWriteTimeoutMs); }
    std::optional<uint8_t> CurrentModemLines() override
    {
        sp_signal signals;
        if (sp_get_signals(port_, &signals) != SP_OK)
            return std::nullopt;
        return uint8_t(((signals & SP_SIG_CTS) ? kModemCts : 0) | ((signals & SP_SIG_DSR) ? kModemDsr : 0) |
                       ((signals & SP_SIG_RI) ? kModemRi : 0) | ((signals & SP_SIG_DCD) ? kModemDcd : 0));
    }

private:
    // Received errors are marked in the data instead of dropped.
    void MarkErrors()
    {
        termios t;
        if (tcgetattr(fd_, &t) != 0)
            return;
        t.c_iflag |= PARMRK | (parity_ ? INPCK : 0);
        t.c_iflag &= ~(IGNPAR | IGNBRK | BRKINT | ISTRIP);
        tcsetattr(fd_, TCSANOW, &t);
    }

    int Overruns()
    {
        serial_icounter_struct counts{};
        if (ioctl(fd_, TIOCGICOUNT, &counts) != 0)
            return 0;
        return counts.overrun + counts.buf_overrun;
    }

    void ReadLoop()
    {
        ErrorMarkDecoder decoder;
        int overruns = Overruns();
        std::optional<uint8_t> lines;
        while (!stop_) {
            uint8_t buffer[256];
            int count = sp_blocking_read_next(port_, buffer, sizeof buffer, kReadTimeoutMs);
            if (count < 0)
                return; // the device has gone
            for (int i = 0; i < count; ++i)
                decoder.Feed(buffer[i], parity_ ? kLineParity : kLineFraming,
                             [this](uint8_t byte, uint8_t errors) { side_.Received(byte, errors); });
            int nowOverruns = Overruns();
            if (nowOverruns != overruns)
                side_.LineErrors(kLineOverrun);
            overruns = nowOverruns;
            auto nowLines = CurrentModemLines();
            if (nowLines && nowLines != lines)
                side_.ModemLines(*nowLines, 0);
            lines = nowLines;
        }
    }

    sp_port* port_;
    LineSide& side_;
    int fd_ = -1;
    std::atomic<bool> parity_{false};
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

} // namespace

std::unique_ptr<LineBackend> OpenSerialDevice(const std::string& path, LineSide& side, std::string* error)
{
    sp_port* port = nullptr;
    if (sp_get_port_by_name(path.c_str(), &port) != SP_OK) {
        *error = LastError();
        return nullptr;
    }
    if (sp_open(port, SP_MODE_READ_WRITE) != SP_OK) {
        *error = LastError();
        sp_free_port(port);
        return nullptr;
    }
    return std::make_unique<SerialDeviceLine>(port, side);
}

} // namespace pc
