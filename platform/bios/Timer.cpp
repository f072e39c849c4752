#include "platform/bios/Timer.h"

#include <mutex>

#include "platform/host/Clock.h"

namespace bios {
namespace {

constexpr uint64_t kMsPerDay = 24ull * 3600 * 1000;

// The midnight flag compares day numbers of the same start of the clock; a
// switch of clocks (tests) starts again from its first day.
std::mutex timeOfDayLock;
uint64_t lastReadStart = 0;
uint64_t lastReadDay = 0;

} // namespace

int _bios_timeofday(long* ticks)
{
    std::lock_guard<std::mutex> lock(timeOfDayLock);
    host::LocalTime now = host::LocalTimeNow();
    if (now.start != lastReadStart) {
        lastReadStart = now.start;
        lastReadDay = 0;
    }
    uint64_t day = now.ms / kMsPerDay;
    *ticks = long((now.ms % kMsPerDay) * kTicksPerDay / kMsPerDay);
    int midnight = day > lastReadDay ? 1 : 0;
    lastReadDay = day;
    return midnight;
}

void delay(unsigned milliseconds)
{
    host::WaitUntil([] { return false; }, host::NowMs() + milliseconds);
}

} // namespace bios
