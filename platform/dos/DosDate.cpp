/*
 * Supplies the calendar time from one atomic value, or from the host clock while that value is
 * negative, and derives the local date from it.
 */
#include "platform/dos/DosDate.h"

#include <atomic>
#include <ctime>

namespace dos {
namespace {
std::atomic<long> fixedTime{-1};
} // namespace

long time(long* timer)
{
    long now = fixedTime.load();
    if (now < 0)
        now = static_cast<long>(std::time(nullptr));
    if (timer)
        *timer = now;
    return now;
}

void _dos_getdate(dosdate_t* date)
{
    // This is dos::time, not std::time, so a fixed time also fixes the date.
    std::time_t now = static_cast<std::time_t>(time(nullptr));
    std::tm local{};
    localtime_r(&now, &local);
    date->day = static_cast<unsigned char>(local.tm_mday);
    // tm_mon counts from 0 and tm_year from 1900.
    date->month = static_cast<unsigned char>(local.tm_mon + 1);
    date->year = static_cast<unsigned>(local.tm_year + 1900);
    date->dayofweek = static_cast<unsigned char>(local.tm_wday);
}

namespace test {
void SetCalendarTime(long seconds) { fixedTime = seconds < 0 ? -1 : seconds; }
} // namespace test

} // namespace dos
