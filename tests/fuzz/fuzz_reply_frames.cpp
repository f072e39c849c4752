// Reply frames from the line: whatever the peer sends, the exchange ends
// with 0 or -1028, never reads or writes outside its buffers, and a success
// carries a well-formed frame.
#include "comms/Link.h"
#include "core/Station.h"
#include "platform/host/Clock.h"
#include "tests/support/LinkPeer.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    int replyLength = data[0] % (kMaxPayload + 1);
    int acceptFF = replyLength == 0 && (data[0] & 0x80);
    host::test::UseVirtualClock();
    auto peer = std::make_shared<ScriptedPeer>();
    peer->reply.assign(data + 1, data + std::min<size_t>(size, 64));
    OpenLinkPort(peer);
    DOSReturnCode = 0;
    uint8_t payload[1] = {0x0F};
    uint8_t reply[kMaxPayload + 4];
    int result = SendPagerCommand(payload, reply, 1, replyLength, acceptFF);
    if (result != 0 && result != RESULT_PAGER_NOT_RESPONDING)
        std::abort();
    if (result == 0 && (RxFrame[0] != 0x02 || RxFrame[1] != 0x00))
        std::abort();
    CloseLinkPort();
    return 0;
}
