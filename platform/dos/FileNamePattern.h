// DOS 8.3 names and wildcard patterns in their FCB form: eight name and three
// extension characters, upper case, padded with spaces; '*' fills the rest of
// its field with '?', and '?' matches any character, padding included.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace dos {

using FcbName = std::array<char, 11>;

// The FCB form of a host file name, or nothing when it is no valid 8.3 name.
std::optional<FcbName> FcbFormOfName(std::string_view name);
// The FCB form of a search pattern ("*.DAT", "VXN48.LOG", "*.*").
std::optional<FcbName> FcbFormOfPattern(std::string_view pattern);
bool MatchesPattern(const FcbName& name, const FcbName& pattern);

} // namespace dos
