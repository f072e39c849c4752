// Finds what in a database would hurt operators: overlapping EEPROM fields,
// fields outside bytes 0 to 5 of a row or on the fixed positions of the
// packing rules, enumerated items without entries, digit maps and pages naming
// unknown items, pages without item 101 or over 30 fields, message texts whose
// conversions do not fit their arguments, and missing messages.
#pragma once

#include <string>
#include <vector>

#include "tools/vxndb/DatabaseModel.h"

namespace vxndb {

// One line per finding; empty when the database is sound.
std::vector<std::string> CheckDatabase(const Database& database);

// True when the printf conversions of text take exactly `arguments`
// ('d' integer, 's' string) in order, each within what the station formats
// (at most five flags, widths and precisions up to 160, one l or h); %% is
// literal; no %n, no '*'.
bool ConversionsFit(const Bytes& text, const std::string& arguments);

} // namespace vxndb
