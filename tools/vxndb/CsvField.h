// CSV output of the listings.
#pragma once

#include <string>

namespace vxndb {

// A CSV field, quoted as RFC 4180 asks when it holds a comma, a quote or a
// line end.
std::string CsvField(const std::string& text);

} // namespace vxndb
