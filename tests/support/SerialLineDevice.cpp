/*
 * Plays the far end of a simulated serial line: bytes from the PC are kept with their arrival
 * times, modem control changes are answered on CTS, and replies are queued on the line for a
 * chosen time on the virtual clock.
 */
#include "tests/support/SerialLineDevice.h"

#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "platform/pc/IoPorts.h"

#include <utility>

namespace vxntest {

void SerialLineDevice::Received(uint8_t byte)
{
    received.push_back(byte);
    receivedAtMs.push_back(host::NowMs());
}

void SerialLineDevice::ModemControl(bool dtrOn, bool rtsOn)
{
    dtr = dtrOn;
    rts = rtsOn;
    // With FollowsRts, CTS rises and falls with RTS; On and Off ignore it. A change of cts takes
    // effect at the next call.
    bool ctsOn = cts == Cts::On || (cts == Cts::FollowsRts && rts);
    line_->SetModemLines(ctsOn ? pc::kModemCts : 0);
}

void SerialLineDevice::SendAt(uint64_t atMs, std::vector<uint8_t> bytes, uint8_t lineErrors)
{
    line_->Schedule(atMs, [this, bytes = std::move(bytes), lineErrors] {
        for (uint8_t b : bytes)
            line_->Send(b, lineErrors);
    });
}

void SerialLineDevice::SetModemLinesAt(uint64_t atMs, uint8_t lines)
{
    line_->Schedule(atMs, [this, lines] { line_->SetModemLines(lines); });
}

std::shared_ptr<SerialLineDevice> StartSerialLineDevice(int port)
{
    host::test::UseVirtualClock();
    host::test::ClearSettings();
    pc::test::ResetHardware();
    auto device = std::make_shared<SerialLineDevice>();
    pc::test::AttachDevice(port, device);
    return device;
}

} // namespace vxntest
