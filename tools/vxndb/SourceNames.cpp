/*
 * Converts item type numbers to their source names and back through one table.
 */
#include "tools/vxndb/SourceNames.h"

namespace vxndb {

namespace {
// The order is the numbering: a name's index is its type, so "poc" at index 7 is type 7.
constexpr const char* kTypeNames[] = {"unsigned",          "signed", "unsigned-long", "hexadecimal", "enumerated",
                                      "pseudo-enumerated", "string", "poc",           "svc"};
constexpr int kTypeCount = sizeof kTypeNames / sizeof kTypeNames[0];
} // namespace

std::string ItemTypeName(int type) { return type >= 0 && type < kTypeCount ? kTypeNames[type] : ""; }

int ItemTypeFromName(const std::string& name)
{
    for (int type = 0; type < kTypeCount; ++type)
        if (name == kTypeNames[type])
            return type;
    return -1;
}

} // namespace vxndb
