// The date and the calendar time of the DOS run time. Tests can fix both.
#pragma once

namespace dos {

struct dosdate_t {
    unsigned char day;       // 1-31
    unsigned char month;     // 1-12
    unsigned year;           // 1980-2099
    unsigned char dayofweek; // 0 = Sunday
};

// Interrupt 21h function 2Ah: today's local date.
void _dos_getdate(dosdate_t* date);

// Calendar time in seconds since 1 January 1970, as the run time's time();
// also stored through timer when it is not null.
long time(long* timer);

namespace test {
// Fixes the calendar time (and so today's date, in local time); a negative
// value goes back to the host clock.
void SetCalendarTime(long seconds);
} // namespace test

} // namespace dos
