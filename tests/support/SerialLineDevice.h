// A scripted device on a sim line for the serial port tests: records what the
// PC sends and when, answers with bytes at chosen times, and drives CTS from
// RTS or holds it.
#pragma once

#include "platform/pc/LineDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vxntest {

class SerialLineDevice final : public pc::LineDevice {
public:
    enum class Cts { FollowsRts, On, Off };
    Cts cts = Cts::FollowsRts;

    std::vector<uint8_t> received;
    std::vector<uint64_t> receivedAtMs;
    bool dtr = false, rts = false;
    pc::LineSettings settings{};

    void Connected(pc::DeviceLine& line) override { line_ = &line; }
    void Received(uint8_t byte) override;
    void ModemControl(bool dtrOn, bool rtsOn) override;
    void Configured(const pc::LineSettings& s) override { settings = s; }

    // Sends the bytes towards the PC at atMs (taken in one character time apart).
    void SendAt(uint64_t atMs, std::vector<uint8_t> bytes, uint8_t lineErrors = 0);
    void SetModemLinesAt(uint64_t atMs, uint8_t lines);

private:
    pc::DeviceLine* line_ = nullptr;
};

// Virtual clock, power-on hardware, no settings; the device behind COM1 (port
// 0) or COM2 (port 1).
std::shared_ptr<SerialLineDevice> StartSerialLineDevice(int port);

} // namespace vxntest
