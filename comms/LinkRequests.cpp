/*
 * Builds the payloads that SendPagerCommand and ReadConfirmed later put into frames. The bus
 * scripts among them are the command byte, then segments, then a closing zero. A segment is a
 * length byte with that many bytes after it, the first being the device byte, or a lone byte of
 * 80h plus the count to read. The builders write only to the caller's buffer and share no state,
 * while DescribeReadRequest works backwards from a finished payload to words for a message.
 */
#include "comms/LinkRequests.h"

#include "comms/LinkFrame.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kControllerWrite = 0x4E;
constexpr uint8_t kControllerRead = 0x4F;
constexpr uint8_t kRegisterSetup = 0x00;
constexpr uint8_t kRegisterRowAddress = 0x07;
constexpr uint8_t kRegisterDataWindow = 0x0A;
// Added to the count of bytes to read: 86h asks for the six bytes of a row, 90h for a prompt block
// of 16.
constexpr uint8_t kReadSegment = 0x80;
constexpr uint8_t kScriptEnd = 0x00;

bool PromptCount(int count) { return count == kPromptBlockBytes || count == kPromptQuadBytes || count == 1; }

} // namespace

int ProgrammingModeRequest(uint8_t* payload, const uint8_t code[4])
{
    payload[0] = kCommandProgrammingMode;
    std::memcpy(payload + 1, code, kProgModeCodeSize);
    return 1 + kProgModeCodeSize;
}

int ModeRequest(uint8_t* payload)
{
    payload[0] = kCommandInterface;
    payload[1] = 0x00;
    return 2;
}

int ControllerSetupRequest(uint8_t* payload)
{
    const uint8_t script[] = {kCommandBusScript, 3, kControllerWrite, kRegisterSetup, 0x02, kScriptEnd};
    std::memcpy(payload, script, sizeof script);
    return sizeof script;
}

int ReleaseRequest(uint8_t* payload)
{
    payload[0] = kCommandRelease;
    return 1;
}

int RowReadRequest(uint8_t* payload, int rowAddress)
{
    // The first segment sets the row address, the second selects the data window, and only then
    // does the read address byte come with its count, so the order matters.
    const uint8_t script[] = {kCommandBusScript,
                              3,
                              kControllerWrite,
                              kRegisterRowAddress,
                              uint8_t(rowAddress),
                              2,
                              kControllerWrite,
                              kRegisterDataWindow,
                              1,
                              kControllerRead,
                              uint8_t(kReadSegment + kRowBytes),
                              kScriptEnd};
    std::memcpy(payload, script, sizeof script);
    return sizeof script;
}

int RowWriteRequest(uint8_t* payload, int rowAddress, const uint8_t data[kRowBytes])
{
    // The second length covers the device byte, the register and the six data bytes, which makes
    // 8; the whole request is 8 + 6 + 1 = 15 bytes.
    const uint8_t head[] = {kCommandBusScript,   3,
                            kControllerWrite,    kRegisterRowAddress,
                            uint8_t(rowAddress), 2 + kRowBytes,
                            kControllerWrite,    kRegisterDataWindow};
    std::memcpy(payload, head, sizeof head);
    std::memcpy(payload + sizeof head, data, kRowBytes);
    payload[sizeof head + kRowBytes] = kScriptEnd;
    return sizeof head + kRowBytes + 1;
}

// Each 256-byte page has its own device byte, two apart because bit 0 marks a read. With base A0h,
// address 300 gives A2h, and the builders send 300 % 256 = 2Ch as the address within that page.
uint8_t PromptDeviceByte(int iicAddress, int address) { return uint8_t((iicAddress + 2 * (address / 256)) & 0xFE); }

int PromptWriteRequest(uint8_t* payload, int iicAddress, int address, const uint8_t* data, int count)
{
    // A block of 16 makes a request of 21 bytes, exactly kMaxPayload, so a larger count would not
    // fit.
    if (!PromptCount(count))
        return 0;
    payload[0] = kCommandBusScript;
    payload[1] = uint8_t(count + 2);
    payload[2] = PromptDeviceByte(iicAddress, address);
    payload[3] = uint8_t(address % 256);
    std::memcpy(payload + 4, data, count);
    payload[4 + count] = kScriptEnd;
    return count + 5;
}

int PromptReadRequest(uint8_t* payload, int iicAddress, int address, int count)
{
    if (!PromptCount(count))
        return 0;
    uint8_t device = PromptDeviceByte(iicAddress, address);
    const uint8_t script[] = {
        kCommandBusScript, 2, device, uint8_t(address % 256), 1, uint8_t(device | 1), uint8_t(kReadSegment + count),
        kScriptEnd};
    std::memcpy(payload, script, sizeof script);
    return sizeof script;
}

void DescribeReadRequest(const uint8_t* payload, int length, char* text, int size)
{
    // A row read is recognised by building one again from the address in byte 4 and comparing the
    // whole payload; the length is tested first so that byte 4 exists.
    uint8_t rowRead[kMaxPayload];
    if (length > 4 && length == RowReadRequest(rowRead, payload[4]) &&
        std::memcmp(payload, rowRead, size_t(length)) == 0)
        std::snprintf(text, size_t(size), "row %d of the configuration EEPROM", payload[4]);
    else if (length == 8 && payload[6] > kReadSegment)
        std::snprintf(text, size_t(size), "%d byte(s) at %02Xh of the prompts EEPROM at bus address %02Xh",
                      payload[6] - kReadSegment, payload[3], payload[2]);
    else
        std::snprintf(text, size_t(size), "the bytes of a read request");
}
