// DOS names compare without regard to the case of the letters A-Z; other
// bytes (code page 437) compare exactly.
#pragma once

#include <string>
#include <string_view>

namespace host {

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = UpperAscii(c);
    return upper;
}

inline bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

// The entry of a host directory whose name equals `name` without regard to
// case: the exact name when it exists, else the first match in name order.
// Empty when there is none.
std::string FindEntryIgnoringCase(const std::string& hostDir, const std::string& name);

} // namespace host
