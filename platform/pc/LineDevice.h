// The device at the far end of a "sim" line: the optical interface and pager
// model, or in tests any device a test needs. The device is called on one
// thread at a time and needs no locking of its own.
#pragma once

#include "platform/pc/LineBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pc {

// The device's end of the cable. Valid from Connected until the line closes;
// calls after that are ignored.
class DeviceLine {
public:
    virtual ~DeviceLine() = default;
    // A character towards the PC, with the line errors (kLineFraming ...) it
    // arrives with. Characters sent together are taken in by the UART one
    // character time apart.
    virtual void Send(uint8_t byte, uint8_t lineErrors = 0) = 0;
    // The device's modem status outputs as the PC sees them (kModemCts ...).
    virtual void SetModemLines(uint8_t lines) = 0;
    // Runs fn at atMs on the clock (host/Clock.h), in turn with the device's other calls.
    virtual void Schedule(uint64_t atMs, std::function<void()> fn) = 0;
};

class LineDevice {
public:
    virtual ~LineDevice() = default;
    virtual void Connected(DeviceLine& line) = 0;
    // A character from the PC, at the moment its last stop bit has arrived.
    virtual void Received(uint8_t byte) = 0;
    virtual void ModemControl(bool dtr, bool rts) = 0;
    virtual void Configured(const LineSettings& settings) {}
};

// Makes the device for the OPTIONS of "sim:OPTIONS" ("" for "sim"); null with
// *error set for options it does not take.
using LineDeviceFactory = std::function<std::shared_ptr<LineDevice>(const std::string& options, std::string* error)>;

// Installs the device model that "sim" lines use (the default is the loopback
// device below).
void SetLineDeviceFactory(LineDeviceFactory factory);

// Loopback plug: characters come back as sent and CTS follows RTS. Options,
// comma-separated: "cts=on" or "cts=off" pins CTS, "silent" echoes nothing.
std::shared_ptr<LineDevice> MakeLoopbackDevice(const std::string& options, std::string* error);

namespace test {
// Puts a sim line to the device behind the port (0 COM1, 1 COM2).
void AttachDevice(int port, std::shared_ptr<LineDevice> device);
} // namespace test

} // namespace pc
