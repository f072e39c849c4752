/*
 * Turns names and patterns into the same eleven characters, so that matching is a plain comparison
 * position by position. FcbForm splits the text at its dot, and FillField writes each part over a
 * field already filled with spaces. Names and patterns share this path; a flag decides whether
 * wildcards and over-long parts are accepted.
 */
#include "platform/dos/FileNamePattern.h"

#include <cstring>

#include "platform/host/NameCase.h"

namespace dos {
namespace {

bool IsDosNameCharacter(unsigned char c) { return c > 0x20 && !std::strchr("\"*+,./:;<=>?[\\]|", c) && c != 0x7F; }

// Fills one field (8 or 3 characters). A pattern may hold '?' and '*' and is
// cut at the field's width, as DOS does; a name must fit.
bool FillField(std::string_view text, char* field, size_t width, bool pattern)
{
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (pattern && c == '*') {
            std::memset(field + i, '?', i < width ? width - i : 0);
            return true;
        }
        bool valid = IsDosNameCharacter(c) || (pattern && c == '?');
        if (!valid || (i >= width && !pattern))
            return false;
        if (i < width)
            field[i] = host::UpperAscii(static_cast<char>(c));
    }
    return true;
}

std::optional<FcbName> FcbForm(std::string_view text, bool pattern)
{
    size_t dot = text.find('.');
    std::string_view base = text.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // A leading dot leaves the base empty, which refuses ".", ".." and ".profile"; a second dot,
    // as in "A.B.C", is refused too.
    if (base.empty() || extension.find('.') != std::string_view::npos)
        return std::nullopt;
    FcbName fcb;
    fcb.fill(' ');
    if (!FillField(base, fcb.data(), 8, pattern) || !FillField(extension, fcb.data() + 8, 3, pattern))
        return std::nullopt;
    return fcb;
}

} // namespace

std::optional<FcbName> FcbFormOfName(std::string_view name) { return FcbForm(name, false); }

std::optional<FcbName> FcbFormOfPattern(std::string_view pattern) { return FcbForm(pattern, true); }

bool MatchesPattern(const FcbName& name, const FcbName& pattern)
{
    for (size_t i = 0; i < name.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i])
            return false;
    return true;
}

} // namespace dos
