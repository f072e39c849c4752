// The host's reason for the last DOS call that failed, for the messages that
// name a file and why it could not be used. It is kept where the host call
// failed, so neither the critical-error handler's answer nor a later call
// that succeeds replaces it.
#pragma once

namespace dos {

// "No space left on device", "Too many open files", "Read-only file
// system", ...; empty when no call has failed.
const char* LastFailureReason();

// Kept by the DOS calls: a failed host call's errno, or a reason of the
// drive map's own (a path that leads out of its drive).
void KeepFailureReason(int hostError);
void KeepFailureReason(const char* reason);
// Forgets the reason, before a sequence of calls whose own failure is to be
// told (a short read fails no call, and so has no host reason).
void ClearFailureReason();

} // namespace dos
