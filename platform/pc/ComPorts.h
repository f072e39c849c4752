// The two serial ports of the emulated PC and the lines behind them.
#pragma once

#include "platform/pc/LineBackend.h"
#include "platform/pc/Uart.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pc {

constexpr unsigned kCom1Base = 0x3F8;
constexpr unsigned kCom2Base = 0x2F8;

// Port 0 is COM1 (IRQ 4), port 1 COM2 (IRQ 3). On first use the line named by
// VXN_COM1 or VXN_COM2 is opened; without one, or when it cannot be opened
// (reported: LineFailure), the port has no line: nothing arrives and the
// modem status lines stay off.
Uart& ComUart(int port);

// Why the line behind the port failed, as it is reported
// ("VXN_COM1=/dev/ttyUSB9: No such file or directory"); empty while the line
// works or is being opened, and for a port without a line.
std::string LineFailure(int port);
// Milliseconds from a request on the port's line to its answer, for waits for
// the far end to allow for: the round trip to an RFC 2217 server, 0 on a
// local line. Waits (without spinning) while the line is still measuring it;
// 0 for a line that fails meanwhile.
int LineRoundTripMs(int port);
// Whether the modem status the port shows follows the last change of its
// modem control (at once on a local line; a distant one once its server has
// answered the change and reported the lines since).
bool ModemLinesFollowControl(int port);
// On a distant line, the modem status lines (MSR upper nibble) as its server
// reported them just before it took the last change of the modem control;
// none until it has answered that change, and on a local line.
std::optional<uint8_t> ModemLinesBeforeLastControl(int port);
// Whether a failed line is also told on standard error (at first, yes): not
// where standard error lies under the screen. With a program name the line
// starts with it ("vxntool: VXN_COM1=/dev/ttyS0: Permission denied").
void TellLineFailuresOnStandardError(bool tell, const char* program = nullptr);

namespace test {
void AttachLine(int port, std::unique_ptr<LineBackend> line);
} // namespace test

} // namespace pc
