// An opened host serial device, as the serial device line uses it: through
// libserialport where it takes the device, otherwise (pseudo-terminals and
// other terminals it does not list) through termios directly.
#pragma once

#include "platform/pc/LineBackend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pc {

class HostSerialPort {
public:
    virtual ~HostSerialPort() = default;
    // The terminal's file descriptor, for the error marking and counters.
    virtual int Fd() const = 0;
    // Data format and speed; no flow control.
    virtual void Configure(const LineSettings& settings) = 0;
    // Ignored where the device has no modem control lines.
    virtual void SetModemControl(bool dtr, bool rts) = 0;
    // Never waits: a byte the device cannot take at once is lost, as on a
    // line with nothing behind it.
    virtual void Write(uint8_t byte) = 0;
    // Bytes received within timeoutMs (0 when none); -1 when the device has
    // gone (hang-up, error, end of file).
    virtual int Read(uint8_t* buffer, size_t size, unsigned timeoutMs) = 0;
    // kModemCts ... as they are now; none where the device cannot tell.
    virtual std::optional<uint8_t> ModemLines() = 0;
};

// Read of a terminal device's descriptor as HostSerialPort::Read.
int ReadDevice(int fd, uint8_t* buffer, size_t size, unsigned timeoutMs);

// Null with *error set when the device cannot be opened.
std::unique_ptr<HostSerialPort> OpenLibSerialPort(const std::string& path, std::string* error);
std::unique_ptr<HostSerialPort> OpenTermiosPort(const std::string& path, std::string* error);

} // namespace pc
