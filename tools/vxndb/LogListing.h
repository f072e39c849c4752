// The activity log VXN48.LOG and its archives as text: one line per record,
// as the station's log window shows it, or CSV with a header row.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/vxndb/DatabaseModel.h"

namespace vxndb {

// Product names for the listing, from a database; without one each product
// is shown by its type number.
void UseProductNames(const Database* database);

// Lists the records of each file in order. A torn tail (a length that is not a
// whole number of records) and damaged records are reported on `err` and
// skipped. 0, or 1 when a file cannot be read.
int ListLogFiles(const std::vector<std::string>& paths, bool csv, std::ostream& out, std::ostream& err);

} // namespace vxndb
