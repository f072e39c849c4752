// The serial port of a link test: COM1 run by the system's driver, with a
// device on the line, on the virtual clock. ScriptedPeer is a device that
// answers each request frame with a reply set by the test, byte for byte.
#pragma once

#include "platform/pc/LineDevice.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct SeenFrame {
    std::vector<uint8_t> bytes;
    uint64_t firstMs = 0, lastMs = 0; // when its first and last bytes had arrived
};

class ScriptedPeer final : public pc::LineDevice {
public:
    // The reply to every request (empty: silence), unless one is queued.
    std::vector<uint8_t> reply;
    std::deque<std::vector<uint8_t>> queued;
    std::vector<SeenFrame> requests;

    void Connected(pc::DeviceLine& line) override { line_ = &line; }
    void Received(uint8_t byte) override;
    void ModemControl(bool, bool) override {}

private:
    pc::DeviceLine* line_ = nullptr;
    SeenFrame pending_;
};

// Resets the link's state, puts the device behind COM1 and installs the driver.
void OpenLinkPort(std::shared_ptr<pc::LineDevice> device);
// Releases the driver and takes the line away.
void CloseLinkPort();
