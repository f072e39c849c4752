/*
 * Turns a format and a list of arguments into bounded text without trusting the format. FormatText
 * first runs FormatMatches over the whole format, and one bad conversion sends the text unchanged
 * through CopyText. Only then does a second pass parse the same conversions again and hand each to
 * FormatOne with the next argument. Both passes step by the length ParseConversion reports, so
 * they stay in line with each other.
 */
#include "core/MessageFormat.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxWidth = 160;

struct Conversion {
    char printfSpec[16]; // flags, width and precision after the '%'
    char type;           // the conversion character
    size_t length;       // characters of the format it spans
};

// Copies a width or precision of at most three digits and kMaxWidth.
bool CopyNumber(const char*& p, char* printfSpec, size_t& n)
{
    int value = 0;
    for (int digits = 0; *p >= '0' && *p <= '9'; ++digits) {
        value = value * 10 + (*p - '0');
        // A fourth digit is refused whatever the value: 160 passes, 161 and 0160 do not. No digits
        // at all is accepted.
        if (digits == 3 || value > kMaxWidth)
            return false;
        printfSpec[n++] = *p++;
    }
    return true;
}

// Parses the conversion at format (which points at '%'). False when it is not
// one the formatter accepts.
bool ParseConversion(const char* format, Conversion& out)
{
    const char* p = format + 1;
    size_t n = 0;
    out.printfSpec[n++] = '%';
    while (*p && std::strchr("-+ #0", *p)) {
        // Room for five flags after the '%'. With three width digits, a point, three precision
        // digits and the terminator, that comes to at most 14 of the 16 characters.
        if (n >= 6)
            return false;
        out.printfSpec[n++] = *p++;
    }
    if (!CopyNumber(p, out.printfSpec, n))
        return false;
    if (*p == '.') {
        out.printfSpec[n++] = *p++;
        if (!CopyNumber(p, out.printfSpec, n))
            return false;
    }
    if (*p == 'l' || *p == 'h')
        ++p; // arguments are passed at full width, see FormatOne
    if (!*p || !std::strchr("diuxXocsfeEgG", *p))
        return false;
    out.type = *p++;
    out.printfSpec[n] = '\0'; // flags, width and precision; the type is added by FormatOne
    out.length = static_cast<size_t>(p - format);
    return true;
}

// Signed and unsigned integers are interchangeable here, also for 'c', because FormatOne converts
// the value to what the conversion expects.
bool ArgumentFits(char type, const FormatArg& arg)
{
    switch (type) {
    case 's': return arg.kind == FormatArg::Kind::Text;
    case 'f':
    case 'e':
    case 'E':
    case 'g':
    case 'G': return arg.kind == FormatArg::Kind::Real;
    default: return arg.kind == FormatArg::Kind::Integer || arg.kind == FormatArg::Kind::Unsigned;
    }
}

// Formats one argument with its conversion; integers are passed as long.
int FormatOne(char* out, size_t size, const Conversion& c, const FormatArg& arg)
{
    char printfSpec[24];
    bool integer = !std::strchr("sfeEgG", c.type);
    // The 'l' must agree with the long values passed below; 'c' goes without it because it is
    // given an int.
    std::snprintf(printfSpec, sizeof printfSpec, "%s%s%c", c.printfSpec, integer && c.type != 'c' ? "l" : "", c.type);
    if (c.type == 's')
        return std::snprintf(out, size, printfSpec, arg.text);
    if (!integer)
        return std::snprintf(out, size, printfSpec, arg.real);
    long value = arg.kind == FormatArg::Kind::Integer ? arg.integer : static_cast<long>(arg.uinteger);
    if (c.type == 'c')
        return std::snprintf(out, size, printfSpec, static_cast<int>(value & 0xFF));
    if (c.type == 'd' || c.type == 'i')
        return std::snprintf(out, size, printfSpec, value);
    return std::snprintf(out, size, printfSpec,
                         arg.kind == FormatArg::Kind::Unsigned ? arg.uinteger : static_cast<unsigned long>(value));
}

// A conversion without an argument fails the match, but arguments left over at the end do not.
bool FormatMatches(const char* format, std::initializer_list<FormatArg> args)
{
    const FormatArg* next = args.begin();
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        Conversion c;
        if (!ParseConversion(p, c) || next == args.end() || !ArgumentFits(c.type, *next))
            return false;
        ++next;
        p += c.length - 1;
    }
    return true;
}

} // namespace

void CopyText(char* out, size_t outSize, const char* text)
{
    if (outSize == 0)
        return;
    size_t n = 0;
    if (text)
        while (n + 1 < outSize && text[n]) {
            out[n] = text[n];
            ++n;
        }
    out[n] = '\0';
}

size_t FormatText(char* out, size_t outSize, const char* format, std::initializer_list<FormatArg> args)
{
    if (outSize == 0)
        return 0;
    if (!format)
        format = "";
    if (!FormatMatches(format, args)) {
        CopyText(out, outSize, format);
        return std::strlen(out);
    }
    size_t used = 0;
    const FormatArg* next = args.begin();
    for (const char* p = format; *p && used + 1 < outSize; ++p) {
        if (*p != '%') {
            out[used++] = *p;
            continue;
        }
        if (p[1] == '%') {
            out[used++] = '%';
            ++p;
            continue;
        }
        Conversion c;
        // The result needs no check, as FormatMatches has already accepted this conversion and its
        // argument.
        ParseConversion(p, c);
        int written = FormatOne(out + used, outSize - used, c, *next++);
        // snprintf returns the full length even when it cuts the text. With 4 characters left and
        // 12 wanted, used grows by 3, which ends the loop and leaves the last place for the
        // terminator.
        if (written > 0)
            used += static_cast<size_t>(written) < outSize - used ? static_cast<size_t>(written) : outSize - used - 1;
        p += c.length - 1;
    }
    out[used] = '\0';
    return used;
}
