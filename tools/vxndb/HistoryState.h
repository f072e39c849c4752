// The states a pager history record holds, as the station sees them: the
// station's own product database loaded, a state unpacked into the read-only
// data set as a READ of that pager would leave it, and written as the
// station's data files.
#pragma once

#include <string>

#include "files/HistoryRecord.h"

namespace vxndb {

// Loads DATA.DB (and the PROMPTS.DB beside it) as the station does.
bool LoadStationDatabase(const std::string& dataFile, std::string* error);
// The record's state before (or after) the command into the read-only set.
bool UnpackHistoryState(const HistoryRecord& record, bool before, std::string* error);
// The read-only set as the lines of an ASCII data file.
std::string HistoryStateLines();
// The read-only set written to a host file: the ASCII data file of command
// mode, or the binary data file of the interactive load.
bool WriteHistoryState(const std::string& hostPath, bool binary, std::string* error);

} // namespace vxndb
