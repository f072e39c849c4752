/*
 * Converts in both directions between calendar time and the zone's local time. For a listing,
 * ToLocal adds an offset to the time and does the date arithmetic itself, asking localtime for
 * offsets when the UTC day differs from the cached one and per record on a day whose offset
 * changes. ParseLocalDate goes the other way through mktime and shares no state with the
 * converter.
 */
#include "tools/vxndb/LocalTime.h"

#include <chrono>
#include <cstdio>

namespace vxndb {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds down for a positive b, where C++ division truncates toward zero: FloorDiv(-1, 86400) is 0
// - 1 = -1, so a time before 1970 falls in the preceding day and its second of the day stays
// within 0 to 86399.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

int64_t DaysFromCivil(int year, int month, int day)
{
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
}

// The zone's offset at a calendar time: the local fields read back as if UTC.
int64_t OffsetAt(int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    const std::tm* local = std::localtime(&t);
    if (!local)
        return 0;
    const int64_t asUtc = DaysFromCivil(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday) * kSecondsPerDay +
                          local->tm_hour * 3600 + local->tm_min * 60 + local->tm_sec;
    return asUtc - time;
}

std::tm BrokenDown(int64_t localSeconds)
{
    using namespace std::chrono;
    const int64_t days = FloorDiv(localSeconds, kSecondsPerDay);
    const int64_t second = localSeconds - days * kSecondsPerDay;
    const sys_days date{std::chrono::days{days}};
    const year_month_day ymd{date};
    std::tm tm{};
    tm.tm_year = int(ymd.year()) - 1900;
    tm.tm_mon = int(unsigned(ymd.month())) - 1;
    tm.tm_mday = int(unsigned(ymd.day()));
    tm.tm_hour = int(second / 3600);
    tm.tm_min = int(second / 60 % 60);
    tm.tm_sec = int(second % 60);
    tm.tm_wday = int(weekday{date}.c_encoding());
    tm.tm_yday = int((date - sys_days{ymd.year() / January / 1}).count());
    tm.tm_isdst = -1;
    return tm;
}

} // namespace

std::tm LocalTimeConverter::ToLocal(int64_t time)
{
    const int64_t day = FloorDiv(time, kSecondsPerDay);
    // The initial INT64_MIN can't equal a day number, since a time divided by 86400 is far
    // smaller, so the first call looks the offsets up.
    if (day != cachedDay_) {
        cachedDay_ = day;
        offset_ = OffsetAt(day * kSecondsPerDay);
        dayHasTransition_ = OffsetAt(day * kSecondsPerDay + kSecondsPerDay - 1) != offset_;
    }
    return BrokenDown(time + (dayHasTransition_ ? OffsetAt(time) : offset_));
}

bool ParseLocalDate(const std::string& text, int64_t* first, int64_t* after)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, end = 0;
    char separator = ' ';
    int fields = 0;
    // %n isn't counted in the result; comparing `end` with the length rejects trailing text.
    // "2024-03-05 10:20:30" fails the minute form, which stops at 16 of 19 characters, and goes on
    // to the next.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &end) == 3 && end == int(text.size()))
        fields = 3;
    else if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &year, &month, &day, &separator, &hour, &minute,
                         &end) == 6 &&
             end == int(text.size()))
        fields = 5;
    else if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &year, &month, &day, &separator, &hour, &minute,
                         &second, &end) == 7 &&
             end == int(text.size()))
        fields = 6;
    if (fields == 0 || (separator != ' ' && separator != 'T') || year < 1970 || month < 1 || month > 12 || day < 1 ||
        hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0)
        return false;
    if (!std::chrono::year_month_day{std::chrono::year{year} / month / day}.ok())
        return false;
    // mktime finds the zone's offset at the date (and at the step after it).
    auto calendar = [&](int step) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        // The step goes to the smallest field given and mktime carries it over: 31 January plus
        // one becomes 1 February. Adding 86400 seconds instead would miss midnight on a day of 23
        // or 25 hours.
        tm.tm_mday = day + (fields == 3 ? step : 0);
        tm.tm_hour = hour;
        tm.tm_min = minute + (fields == 5 ? step : 0);
        tm.tm_sec = second + (fields == 6 ? step : 0);
        tm.tm_isdst = -1;
        return static_cast<int64_t>(std::mktime(&tm));
    };
    *first = calendar(0);
    *after = calendar(1);
    return *first != -1 && *after != -1;
}

} // namespace vxndb
