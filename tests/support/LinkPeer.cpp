/*
 * Gathers the station's bytes into request frames and answers each complete one on the virtual
 * clock.
 */
#include "tests/support/LinkPeer.h"

#include "comms/Link.h"
#include "comms/SerialPort.h"
#include "core/Configuration.h"
#include "platform/host/Clock.h"
#include "platform/pc/IoPorts.h"

void ScriptedPeer::Received(uint8_t byte)
{
    uint64_t now = host::NowMs();
    if (pending_.bytes.empty())
        pending_.firstMs = now;
    pending_.bytes.push_back(byte);
    pending_.lastMs = now;
    const auto& b = pending_.bytes;
    // Byte 2 holds the payload length, and four further bytes surround the payload: a length of 5
    // makes a frame of 9 bytes.
    if (b.size() < 3 || b.size() < size_t(b[2]) + 4)
        return;
    requests.push_back(pending_);
    pending_ = {};
    std::vector<uint8_t> answer = reply;
    // A queued reply serves one request. An empty one means silence for that request, not a return
    // to the standing reply.
    if (!queued.empty()) {
        answer = queued.front();
        queued.pop_front();
    }
    if (!answer.empty())
        line_->Schedule(now + 10, [this, answer] {
            for (uint8_t out : answer)
                line_->Send(out);
        });
}

void OpenLinkPort(std::shared_ptr<pc::LineDevice> device)
{
    pc::test::ResetHardware();
    LastKeepaliveTime = LastTime = DayOffset = 0;
    ForgetLateReplies();
    ComPort = 0;
    pc::test::AttachDevice(0, std::move(device));
    InitialiseSerialPortHandler();
}

void CloseLinkPort()
{
    // The driver goes first, while the hardware it was installed on is still there.
    ReleaseSerialPortHandler();
    pc::test::ResetHardware();
}
