// Which log records a listing shows: a record is shown when it matches every
// kind of condition given, and within a kind any of the values given.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "files/ActivityLog.h"

namespace vxndb {

struct LogFilter {
    std::vector<uint32_t> serialNumbers;
    std::vector<uint32_t> rics; // any of a record's six RICs
    std::vector<int> productTypes;
    int64_t since = std::numeric_limits<int64_t>::min();  // the first calendar time shown
    int64_t before = std::numeric_limits<int64_t>::max(); // the first one no longer shown

    bool Matches(const LogRecord& record) const;
};

// The product types that a name given to --product stands for, in the names
// the listing shows (UseProductNames): the database's product name, the
// model name of types 18 and 20, or the type number. Empty when none.
std::vector<int> ProductTypesNamed(const std::string& name);

} // namespace vxndb
