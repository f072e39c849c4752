// `vxndb history`: lists, shows, exports and checks pager history records.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vxndb {

// The arguments after "history"; the exit status (0, 1 a failure or a
// damaged record, 2 a usage error).
int HistoryCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
void PrintHistoryUsage(std::ostream& out);

} // namespace vxndb
