// Names of item types in the database source.
#pragma once

#include <string>

namespace vxndb {

// "unsigned", "signed", "unsigned-long", "hexadecimal", "enumerated",
// "pseudo-enumerated", "string", "poc", "svc" for types 0 to 8; else empty.
std::string ItemTypeName(int type);
// The type of a name, or -1.
int ItemTypeFromName(const std::string& name);

} // namespace vxndb
