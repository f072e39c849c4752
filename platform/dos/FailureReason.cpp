/*
 * Keeps one reason text in a fixed buffer shared by the whole process; each new failure replaces
 * it, cut at 95 characters.
 */
#include "platform/dos/FailureReason.h"

#include <cstring>

namespace dos {

namespace {
char lastReason[96];
} // namespace

const char* LastFailureReason() { return lastReason; }

void KeepFailureReason(int hostError) { KeepFailureReason(std::strerror(hostError)); }

void KeepFailureReason(const char* reason)
{
    std::strncpy(lastReason, reason, sizeof lastReason - 1);
    lastReason[sizeof lastReason - 1] = '\0';
}

void ClearFailureReason() { lastReason[0] = '\0'; }

} // namespace dos
