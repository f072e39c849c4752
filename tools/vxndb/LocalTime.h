// Local time for log listings: the zone's offset is looked up once per UTC
// day of records (twice: at its first and last second) rather than for every
// record, and dates given on the command line are turned into calendar time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace vxndb {

class LocalTimeConverter {
public:
    // The local broken-down time of a calendar time.
    std::tm ToLocal(int64_t time);

private:
    int64_t cachedDay_ = INT64_MIN; // the UTC day whose offset is cached
    bool dayHasTransition_ = false; // its offset changes during the day
    int64_t offset_ = 0;            // seconds east of UTC
};

// A local date "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (a
// 'T' may stand for the space) as the calendar times of its first second and
// of the first second after it (the day, minute or second it names). False
// for any other text or a date that does not exist.
bool ParseLocalDate(const std::string& text, int64_t* first, int64_t* after);

} // namespace vxndb
