// The activity log VXN48.LOG and its archives as text: one line per record,
// as the station's log window shows it, or CSV with a header row.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/vxndb/DatabaseModel.h"
#include "tools/vxndb/LogFilter.h"

namespace vxndb {

// Product names for the listing, from a database; without one each product
// is shown by its type number.
void UseProductNames(const Database* database);

// Lists the records that the filter passes, the files merged in time order
// (records of one second in the order of the files given, each file's in its
// own order). When more than one file can be read each line names its file:
// "PATH: " before the line, or a first CSV column "file". The files are read a block of records at
// a time, never whole. A torn tail (a length that is not a whole number of
// records) and damaged records are reported on `err` and skipped. 0, or 1
// when a file cannot be read.
int ListLogFiles(const std::vector<std::string>& paths, bool csv, std::ostream& out, std::ostream& err,
                 const LogFilter& filter = {});

} // namespace vxndb
