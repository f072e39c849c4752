// The activity log VXN48.LOG and its archives as text: one line per record,
// as the station's log window shows it, or CSV with a header row.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/vxndb/DatabaseModel.h"
#include "tools/vxndb/LogFilter.h"

namespace vxndb {

// The exit status of a listing: every file read whole; a file that cannot be
// read; every file read but a log damaged (its damaged bytes were skipped).
constexpr int kListed = 0;
constexpr int kLogUnreadable = 1;
constexpr int kLogDamaged = 3;

// Product names for the listing, from a database; without one each product
// is shown by its type number.
void UseProductNames(const Database* database);

// Lists the records that the filter passes in time order, whatever the order
// of each file; records of one second keep the order of the files given and,
// within a file, their order in it. When more than one file can be read each
// line names its file: "PATH: " before the line, or a first CSV column
// "file". Files are read a block of records at a time, never whole.
// Damaged records (a time before the first a DOS clock can have, a product
// type beyond the table, code bytes that are not text) and a torn tail are
// reported on `err` as "vxndb: PATH: offset N: ..." and skipped; reading
// resumes at the next whole record, so stray bytes cost no good record.
// Returns one of the exit statuses above, a file that cannot be read before
// a damaged one.
int ListLogFiles(const std::vector<std::string>& paths, bool csv, std::ostream& out, std::ostream& err,
                 const LogFilter& filter = {});

} // namespace vxndb
