/*
 * Decides which log records pass and finds the type numbers behind a product name.
 * ProductTypesNamed reads the shared ProductTypeDatabase, so the names must be loaded before it is
 * called; its numbers are meant for the filter's productTypes, which Matches then tests.
 */
#include "tools/vxndb/LogFilter.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "database/Database.h"

namespace vxndb {

namespace {

template <typename T>
bool AnyOf(const std::vector<T>& wanted, const T& value)
{
    // An empty list sets no condition and lets each value pass.
    return wanted.empty() || std::find(wanted.begin(), wanted.end(), value) != wanted.end();
}

// Upper case without the blanks that pad a stored name.
std::string Comparable(const std::string& name)
{
    // A stored "type 5 " and a typed "Type 5" both become "TYPE5".
    std::string text;
    for (char c : name)
        if (c != ' ')
            text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool LogFilter::Matches(const LogRecord& record) const
{
    const bool ricMatches = rics.empty() || std::any_of(std::begin(record.rics), std::end(record.rics),
                                                        [&](uint32_t ric) { return AnyOf(rics, ric); });
    return AnyOf(serialNumbers, record.serialNumber) && ricMatches &&
           AnyOf(productTypes, static_cast<int>(record.productType)) && record.time >= since && record.time < before;
}

std::vector<int> ProductTypesNamed(const std::string& name)
{
    const std::string wanted = Comparable(name);
    std::vector<int> types;
    for (int p = 0; p < kProductTypeCount; ++p) {
        if (!ProductTypeDatabase[p].Valid)
            continue;
        const char* shown = "";
        GetProductTypeString(p, &shown);
        // The length is bounded because a name that fills its field has no terminating zero.
        const std::string stored(ProductTypeDatabase[p].ProductName,
                                 strnlen(ProductTypeDatabase[p].ProductName, kProductNameLength));
        if (wanted == Comparable(shown) || wanted == Comparable(stored) || wanted == std::to_string(p))
            types.push_back(p);
    }
    return types;
}

} // namespace vxndb
