// Safe formatting of database texts. A text is used as a printf format only
// when every conversion matches the argument given in that place (count and
// type; widths and precisions bounded; no %n, no *); otherwise the text is
// copied as it stands. The result always fits the buffer and is terminated.
#pragma once

#include <cstddef>
#include <initializer_list>

struct FormatArg {
    enum class Kind { Integer, Unsigned, Text, Real } kind;
    long integer = 0;
    unsigned long uinteger = 0;
    const char* text = nullptr;
    double real = 0;

    FormatArg(int v) : kind(Kind::Integer), integer(v) {}
    FormatArg(long v) : kind(Kind::Integer), integer(v) {}
    FormatArg(unsigned v) : kind(Kind::Unsigned), uinteger(v) {}
    FormatArg(unsigned long v) : kind(Kind::Unsigned), uinteger(v) {}
    FormatArg(const char* v) : kind(Kind::Text), text(v ? v : "") {}
    FormatArg(char* v) : FormatArg(static_cast<const char*>(v)) {}
    FormatArg(double v) : kind(Kind::Real), real(v) {}
};

// Returns the length written (excluding the terminator).
size_t FormatText(char* out, size_t outSize, const char* format, std::initializer_list<FormatArg> args = {});

template <size_t N>
size_t FormatText(char (&out)[N], const char* format, std::initializer_list<FormatArg> args = {})
{
    return FormatText(out, N, format, args);
}

// Bounded copy: copies at most outSize - 1 characters and terminates.
void CopyText(char* out, size_t outSize, const char* text);
template <size_t N>
void CopyText(char (&out)[N], const char* text)
{
    CopyText(out, N, text);
}
