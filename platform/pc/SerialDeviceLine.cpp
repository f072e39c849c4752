// A host serial device: through libserialport, or through termios for the
// terminals libserialport does not take (pseudo-terminals). Line errors come
// from the terminal driver's error marking (framing, parity, break) and its
// overrun counter. A device that goes away (hang-up, error, end of file) is
// a failed line: the reader stops and the modem lines drop. The device is the
// station's alone while the line is open (DeviceLock.h).
#include "platform/pc/DeviceLock.h"
#include "platform/pc/HostSerialPort.h"
#include "platform/pc/LineBackend.h"

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <atomic>
#include <thread>

namespace pc {
namespace {

constexpr unsigned kReadTimeoutMs = 20;

// Undoes the error marking of the terminal driver: FF FF is a data FFh,
// FF 00 00 a break, FF 00 c the character c received with an error.
class ErrorMarkDecoder {
public:
    template <typename Emit>
    void Feed(uint8_t byte, uint8_t errorForMark, Emit emit)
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
        default: state_ = 0; emit(byte, byte == 0 ? kLineBreak : errorForMark);
        }
    }

private:
    int state_ = 0;
};

class SerialDeviceLine final : public LineBackend {
public:
    SerialDeviceLine(std::unique_ptr<DeviceLock> lock, std::unique_ptr<HostSerialPort> port, LineSide& side)
        : lock_(std::move(lock)), port_(std::move(port)), side_(side)
    {
        reader_ = std::thread([this] { ReadLoop(); });
    }
    ~SerialDeviceLine() override
    {
        stop_ = true;
        reader_.join();
    }

    void Configure(const LineSettings& s) override
    {
        port_->Configure(s);
        parity_ = s.parity != Parity::None;
        MarkErrors();
    }
    void SetModemControl(bool dtr, bool rts) override { port_->SetModemControl(dtr, rts); }
    void Transmit(uint8_t byte, uint64_t) override
    {
        if (!gone_)
            port_->Write(byte);
    }
    std::optional<uint8_t> CurrentModemLines() override
    {
        if (gone_)
            return uint8_t(0);
        return port_->ModemLines();
    }

private:
    // Received errors are marked in the data instead of dropped.
    void MarkErrors()
    {
        termios t;
        if (tcgetattr(port_->Fd(), &t) != 0)
            return;
        t.c_iflag |= PARMRK | (parity_ ? INPCK : 0);
        t.c_iflag &= ~(IGNPAR | IGNBRK | BRKINT | ISTRIP);
        tcsetattr(port_->Fd(), TCSANOW, &t);
    }

    int Overruns()
    {
        serial_icounter_struct counts{};
        if (ioctl(port_->Fd(), TIOCGICOUNT, &counts) != 0)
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
            int count = port_->Read(buffer, sizeof buffer, kReadTimeoutMs);
            if (count < 0) {
                gone_ = true;
                side_.LineFailed("the device has gone");
                return;
            }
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

    std::unique_ptr<DeviceLock> lock_; // released after the port is closed
    std::unique_ptr<HostSerialPort> port_;
    LineSide& side_;
    std::atomic<bool> parity_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> gone_{false};
    std::thread reader_;
};

} // namespace

std::unique_ptr<LineBackend> OpenSerialDevice(const std::string& path, LineSide& side, std::string* error)
{
    std::unique_ptr<DeviceLock> lock = DeviceLock::Take(path, error);
    if (!lock)
        return nullptr;
    std::string libraryError;
    std::unique_ptr<HostSerialPort> port = OpenLibSerialPort(path, &libraryError);
    if (!port) {
        std::string termiosError;
        port = OpenTermiosPort(path, &termiosError);
        if (!port) {
            // The reason once: the terminal open's (it takes every device
            // libserialport takes), without the path the report names.
            *error = termiosError.compare(0, path.size() + 2, path + ": ") == 0 ? termiosError.substr(path.size() + 2)
                                                                                : termiosError;
            return nullptr;
        }
    }
    if (!lock->Hold(port->Fd(), error))
        return nullptr;
    return std::make_unique<SerialDeviceLine>(std::move(lock), std::move(port), side);
}

} // namespace pc
