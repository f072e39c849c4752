// The first reading of a log or archive file for a listing: where its whole,
// undamaged records lie, as runs of records in time order.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "files/ActivityLog.h"

namespace vxndb {

// Consecutive records of one file, each no earlier than the one before.
struct LogRun {
    size_t file; // the index of the file in the listing
    uint64_t offset;
    uint64_t count;
};

// Why the bytes of a record cannot be a record the station wrote, or empty:
// a time before 1980 (a DOS clock starts there, and an all-zero record has
// one), a product type beyond the table, or code characters that are not
// printable text followed by the zero bytes that pad a short code.
std::string LogRecordDamage(const LogRecord& record);

struct LogScanResult {
    bool read = false;    // false: the file could not be read (reported)
    bool damaged = false; // damaged bytes were reported and skipped
};

// Reads the file at `path` through once, appending its runs to `runs`.
// Damaged bytes are reported on `err` with their offset and skipped up to the
// next place where an undamaged record is followed by another or ends the
// file; a short tail is reported as a torn record.
LogScanResult ScanLogFile(const std::string& path, size_t file, std::ostream& err, std::vector<LogRun>* runs);

} // namespace vxndb
