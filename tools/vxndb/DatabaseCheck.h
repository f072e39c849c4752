// Finds what in a database would hurt operators: overlapping EEPROM fields,
// fields outside bytes 0 to 5 of a row or on the fixed positions of the
// packing rules, enumerated items without entries, digit maps and pages naming
// unknown items, pages without item 101 or over 30 fields, message texts whose
// conversions do not fit their arguments, missing messages, a version the
// station refuses, defaults outside their item's limits or EEPROM field, and
// prompt records beyond the end of PROMPTS.DB.
#pragma once

#include <string>
#include <vector>

#include "tools/vxndb/DatabaseModel.h"

namespace vxndb {

// A finding names the source node it is about as a dotted path of keys and
// list positions ("items.3.default", "products.18.defaults.150", "messages.7";
// digit maps and products by their digit and type), which a SourceMap turns
// into a line and column.
struct Finding {
    std::string node;
    std::string text;
    bool operator==(const Finding&) const = default;
};

// Empty when the database is sound.
std::vector<Finding> CheckDatabase(const Database& database);

// True when the printf conversions of text take exactly `arguments`
// ('d' integer, 's' string) in order, each within what the station formats
// (at most five flags, widths and precisions up to 160, one l or h); %% is
// literal; no %n, no '*'.
bool ConversionsFit(const Bytes& text, const std::string& arguments);

} // namespace vxndb
