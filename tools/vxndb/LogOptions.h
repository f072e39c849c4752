// The command line of `vxndb log`: its options, their help text and the
// filter they make.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/vxndb/LogFilter.h"

namespace vxndb {

struct LogOptions {
    bool help = false; // -h or --help among the options
    bool csv = false;
    std::string database;
    std::vector<std::string> products; // named types, resolved once the names are known
    LogFilter filter;
    std::vector<std::string> files;
};

// False with the reason when an option is unknown or its value does not fit.
// A word after "--" is a file even when it starts with '-'.
bool ParseLogOptions(const std::vector<std::string>& arguments, LogOptions* options, std::string* error);

// The options, one line each, for the usage text.
void PrintLogOptions(std::ostream& out);

} // namespace vxndb
