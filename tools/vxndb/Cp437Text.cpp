/*
 * Converts text between code page 437 bytes and UTF-8, one character at a time. ASCII passes
 * unchanged both ways; the rest goes through the bios mapping functions. The way back to CP437
 * fails at the first malformed sequence or character without a match.
 */
#include "platform/bios/Cp437.h"
#include "tools/vxndb/SourceFormat.h"

namespace vxndb {

std::string Cp437ToUtf8(const Bytes& text)
{
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x80) {
            out += c;
            continue;
        }
        char utf8[4];
        out.append(utf8, static_cast<size_t>(bios::AppendUtf8(bios::Cp437ToUnicode(byte), utf8)));
    }
    return out;
}

namespace {

// The code point of the UTF-8 sequence at text[i]; advances i. -1 if malformed.
long NextCodePoint(const std::string& text, size_t& i)
{
    const auto lead = static_cast<uint8_t>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return -1;
    // The mask drops the length bits of the lead byte, and each continuation byte adds six bits:
    // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    long code = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80)
            return -1;
        code = code << 6 | (static_cast<uint8_t>(text[i++]) & 0x3F);
    }
    return code;
}

} // namespace

bool Utf8ToCp437(const std::string& text, Bytes* bytes)
{
    bytes->clear();
    for (size_t i = 0; i < text.size();) {
        const long code = NextCodePoint(text, i);
        if (code < 0)
            return false;
        if (code < 0x80) {
            *bytes += static_cast<char>(code);
            continue;
        }
        const int byte = bios::UnicodeToCp437(static_cast<char32_t>(code));
        // ASCII was handled above, so a result below 0x80, negative ones included, means no match.
        if (byte < 0x80)
            return false;
        *bytes += static_cast<char>(byte);
    }
    return true;
}

} // namespace vxndb
