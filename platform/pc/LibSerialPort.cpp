// A host serial device through libserialport.
#include "platform/pc/HostSerialPort.h"

#include <libserialport.h>

namespace pc {
namespace {

// Call it straight after the failed call, before another one can change the error. The library
// allocates the text, so it is copied and then given back.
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

class LibSerialPort final : public HostSerialPort {
public:
    // Takes over an open port, which the destructor closes and frees.
    explicit LibSerialPort(sp_port* port) : port_(port) { sp_get_port_handle(port_, &fd_); }
    ~LibSerialPort() override
    {
        // Closing comes first, as it still needs the structure that sp_free_port releases.
        sp_close(port_);
        sp_free_port(port_);
    }

    int Fd() const override { return fd_; }
    void Configure(const LineSettings& s) override
    {
        // A speed of 0 stands for a divisor of 0; the device then keeps the speed it had.
        if (s.baud)
            sp_set_baudrate(port_, int(s.baud));
        sp_set_bits(port_, s.dataBits);
        sp_set_parity(port_, ToSpParity(s.parity));
        // Half bits become whole stop bits: 2 gives 1, while 3 (1.5 bits) and 4 both give 2.
        sp_set_stopbits(port_, s.stopHalfBits > 2 ? 2 : 1);
        sp_set_flowcontrol(port_, SP_FLOWCONTROL_NONE);
    }
    void SetModemControl(bool dtr, bool rts) override
    {
        sp_set_dtr(port_, dtr ? SP_DTR_ON : SP_DTR_OFF);
        sp_set_rts(port_, rts ? SP_RTS_ON : SP_RTS_OFF);
    }
    // The result is ignored: a byte the device has no room for is dropped and not tried again.
    void Write(uint8_t byte) override { sp_nonblocking_write(port_, &byte, 1); }
    // On the descriptor itself: the library's blocking read takes the end of
    // file of a device that has gone for no data and would spin.
    int Read(uint8_t* buffer, size_t size, unsigned timeoutMs) override
    {
        return ReadDevice(fd_, buffer, size, timeoutMs);
    }
    std::optional<uint8_t> ModemLines() override
    {
        sp_signal signals;
        if (sp_get_signals(port_, &signals) != SP_OK)
            return std::nullopt;
        // The library's signal bits are laid out differently from the MSR, so each is translated:
        // CTS with DCD gives 10h + 80h = 90h.
        return uint8_t(((signals & SP_SIG_CTS) ? kModemCts : 0) | ((signals & SP_SIG_DSR) ? kModemDsr : 0) |
                       ((signals & SP_SIG_RI) ? kModemRi : 0) | ((signals & SP_SIG_DCD) ? kModemDcd : 0));
    }

private:
    sp_port* port_;
    int fd_ = -1;
};

} // namespace

std::unique_ptr<HostSerialPort> OpenLibSerialPort(const std::string& path, std::string* error)
{
    sp_port* port = nullptr;
    if (sp_get_port_by_name(path.c_str(), &port) != SP_OK) {
        *error = LastError();
        return nullptr;
    }
    // No LibSerialPort owns the port yet, so a failure must free it here. The error text is
    // fetched before that, while it still belongs to sp_open.
    if (sp_open(port, SP_MODE_READ_WRITE) != SP_OK) {
        *error = LastError();
        sp_free_port(port);
        return nullptr;
    }
    return std::make_unique<LibSerialPort>(port);
}

} // namespace pc
