// Reads confirmed by agreeing replies: a corruption the checksum does not see
// changes one reply, not two alike. Replies that differ put the pager in
// doubt.
#include "comms/Link.h"

#include "core/Reporting.h"
#include "core/ResultCodes.h"

#include <cstring>

int ReadConfirmed(const uint8_t* payload, int length, uint8_t* data, int count, const uint8_t* expected)
{
    uint8_t seen[kExchangeAttempts][kMaxPayload];
    for (int read = 0; read < kExchangeAttempts; ++read) {
        uint8_t reply[kMaxFrame];
        const int result = SendPagerCommand(payload, reply, length, count + 1, 0);
        if (result < 0)
            return result;
        std::memcpy(seen[read], reply + 1, count);
        if (std::memcmp(seen[read], seen[0], count) != 0)
            PagerInDoubt = 1;
        bool confirmed = expected && std::memcmp(seen[read], expected, count) == 0;
        for (int earlier = 0; earlier < read && !confirmed; ++earlier)
            confirmed = std::memcmp(seen[earlier], seen[read], count) == 0;
        if (confirmed) {
            std::memcpy(data, seen[read], count);
            return RESULT_OK;
        }
    }
    RecordExitCode(PAGER_NOT_RESPONDING);
    return RESULT_PAGER_NOT_RESPONDING;
}
