// Reads confirmed by agreeing replies: a corruption the checksum does not see
// changes one reply, not two alike. Replies that differ put the pager in
// doubt; a value taken from an agreeing pair that the first reply
// contradicts is in doubt for good (LineFault.h).
#include "comms/Link.h"

#include "comms/LineFault.h"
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
        bool paired = false, disagreed = false;
        for (int earlier = 0; earlier < read; ++earlier) {
            const bool same = std::memcmp(seen[earlier], seen[read], count) == 0;
            paired = paired || same;
            disagreed = disagreed || !same;
        }
        if (disagreed) {
            ReportLineFault("the replies to one read disagreed");
        }
        // The first reply tells what the pager held before any of these
        // requests could have changed it.
        if (paired && std::memcmp(seen[0], seen[read], count) != 0)
            NoteReadInDoubt(payload, length, seen[0], seen[read], count);
        if (paired || (expected && std::memcmp(seen[read], expected, count) == 0)) {
            std::memcpy(data, seen[read], count);
            return RESULT_OK;
        }
    }
    RecordExitCode(PAGER_NOT_RESPONDING);
    return RESULT_PAGER_NOT_RESPONDING;
}
