// The optical interface with a pager in it, as the device at the far end of
// a serial line: RTS answered on CTS, request frames taken at 1200 baud 8N2
// and answered with reply frames at the same rate, faults on demand. Runs on
// the clock of host/Clock.h, so in real or virtual time.
#pragma once

#include "platform/pc/LineDevice.h"
#include "tools/vxnsim/OpticalInterface.h"
#include "tools/vxnsim/PagerBus.h"
#include "tools/vxnsim/RequestReceiver.h"
#include "tools/vxnsim/SimOptions.h"

#include <limits>
#include <memory>
#include <random>
#include <string>

namespace vxnsim {

struct LineCounts {
    int bytesIn = 0, bytesOut = 0;
    int framesDropped = 0; // bad length or checksum, or broken off
    int replies = 0;
};

class SimulatedPager final : public pc::LineDevice {
public:
    // Null with *error when the options or the image files are not usable.
    static std::shared_ptr<SimulatedPager> Create(const std::string& options, std::string* error);
    explicit SimulatedPager(const SimOptions& options);
    bool Load(std::string* error) { return bus_.Load(error); }

    void Connected(pc::DeviceLine& line) override;
    void Received(uint8_t byte) override;
    void ModemControl(bool dtr, bool rts) override;
    void Configured(const pc::LineSettings& settings) override;

    // Changeable between exchanges (tests, the vxnsim console).
    Faults& FaultsNow() { return faults_; }
    PagerBus& Bus() { return bus_; }
    const OpticalInterface& Interface() const { return interface_; }
    const LineCounts& Counts() const { return counts_; }

private:
    void Reply(const std::vector<uint8_t>& payload, double requestEndMs);
    bool Chance(double rate);
    void UpdateCts();

    PagerBus bus_;
    OpticalInterface interface_;
    RequestReceiver receiver_;
    Faults faults_;
    std::mt19937 random_;
    pc::DeviceLine* line_ = nullptr;
    bool formatMatches_ = true;
    bool rts_ = false;
    double characterMs_;
    double lastInMs_ = std::numeric_limits<double>::lowest(); // when the last byte from the PC ended
    LineCounts counts_;
};

// The vxnsim line format: 1200 baud, 8 data bits, no parity, 2 stop bits.
pc::LineSettings InterfaceLineSettings();

// Makes "sim" and "sim:OPTIONS" lines use the simulated pager.
void InstallSimulatedPager();

} // namespace vxnsim
