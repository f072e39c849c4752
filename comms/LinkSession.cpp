// Programming mode, the quiet line and the keepalive.
#include "comms/Link.h"

#include "comms/LineFault.h"
#include "comms/LinkRequests.h"
#include "comms/SerialPort.h"
#include "core/Station.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/Timer.h"
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"

#include <cstring>

uint8_t EnterProgModeMsg[kEnterProgModeMsgSize];
uint32_t LastKeepaliveTime = 0;

namespace {

constexpr unsigned kLineIdleMs = 200;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool ParseProgModeCode(const char* text, uint8_t code[kProgModeCodeSize])
{
    if (std::strlen(text) != 2 * kProgModeCodeSize)
        return false;
    // Collected apart from code, so a bad digit halfway leaves the caller's bytes as they were.
    uint8_t parsed[kProgModeCodeSize];
    for (int i = 0; i < kProgModeCodeSize; ++i) {
        int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        parsed[i] = uint8_t(high * 16 + low);
    }
    std::memcpy(code, parsed, kProgModeCodeSize);
    return true;
}

void LoadProgModeCode(uint8_t code[kProgModeCodeSize])
{
    // The setting is read anew on each call, so a changed code takes effect with the next request
    // or keepalive.
    if (!ParseProgModeCode(host::Setting("VXN_PROGMODE_CODE").c_str(), code))
        std::memcpy(code, kDefaultProgModeCode, kProgModeCodeSize);
    uint8_t payload[kMaxPayload];
    int length = ProgrammingModeRequest(payload, code);
    EnterProgModeMsg[0] = kFrameStart;
    EnterProgModeMsg[1] = kRequestMarker;
    EnterProgModeMsg[2] = uint8_t(length);
    std::memcpy(EnterProgModeMsg + 3, payload, length);
    // Covers the marker, the length byte and the five payload bytes; the checksum lands in the
    // ninth and last byte of the message.
    EnterProgModeMsg[3 + length] = FrameChecksum(EnterProgModeMsg + 1, length + 2);
}

int EnterProgrammingMode()
{
    uint8_t code[kProgModeCodeSize];
    LoadProgModeCode(code);
    uint8_t payload[kMaxPayload], reply[kMaxFrame];
    // Only this first request may also be answered by FFh; the two after it need an empty reply,
    // and each goes out only if the one before succeeded.
    int result = SendPagerCommand(payload, reply, ProgrammingModeRequest(payload, code), 0, 1);
    if (result == 0)
        result = SendPagerCommand(payload, reply, ModeRequest(payload), 0, 0);
    if (result == 0)
        result = SendPagerCommand(payload, reply, ControllerSetupRequest(payload), 0, 0);
    return result;
}

void WaitLineIdle()
{
    host::WaitUntil([] { return IsTxEmpty() != 0; }, host::kForever);
    // The queue is emptied after the pause, so that bytes arriving during it are discarded too.
    bios::delay(kLineIdleMs);
    ClearRxBuffer();
}

void SetKeepalive(int flag) { KeepaliveActive = flag ? 1 : 0; }

int Keepalive(int)
{
    if (KeepaliveActive) {
        // Nobody waits for the reply to a keepalive, so it is thrown away here on a later call.
        // Called during an exchange, this would discard the reply being awaited.
        ClearRxBuffer();
        uint32_t now = GetCurrentTime();
        // Strictly greater: a request sent at tick 100 is repeated from tick 131 on.
        if (now > LastKeepaliveTime + kKeepaliveTicks) {
            LastKeepaliveTime = now;
            uint8_t code[kProgModeCodeSize];
            LoadProgModeCode(code);
            SendString(EnterProgModeMsg, kEnterProgModeMsgSize);
        }
    }
    if (PrintScreenFlag) {
        PrintScreenFlag = 0;
        return KEY_CTRL_PRTSC;
    }
    return -1;
}

int SendReleaseRequest()
{
    // Noted before sending, so a release whose reply is lost still counts, and the check after the
    // command releases the pager again.
    NoteReleaseSent();
    uint8_t payload[kMaxPayload], reply[kMaxFrame];
    return SendPagerCommand(payload, reply, ReleaseRequest(payload), 0, 0);
}
