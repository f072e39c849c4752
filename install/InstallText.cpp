#include "install/InstallText.h"

#include "platform/bios/Console.h"

#include <cstdio>
#include <cstring>

char InstallMessages[kMessageCount][kMessageSize];

namespace {

constexpr int kMaxWidth = 80;

// Reads a width or precision of at most kMaxWidth into spec; leading zeros
// are dropped, so that at most two digits are copied.
bool TakeNumber(const char*& p, char* spec, size_t& n)
{
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > kMaxWidth)
            return false;
        if (value > 0)
            spec[n++] = *p;
        ++p;
    }
    return true;
}

// Parses the conversion at p (just after '%') into spec ("%-5d"); p is left
// after it. False for a conversion the formatter does not accept.
bool TakeConversion(const char*& p, char* spec, char& type)
{
    size_t n = 0;
    spec[n++] = '%';
    for (int flags = 0; *p && std::strchr("-+ #0", *p); ++flags) {
        if (flags == 5)
            return false;
        spec[n++] = *p++;
    }
    if (!TakeNumber(p, spec, n))
        return false;
    if (*p == '.') {
        spec[n++] = *p++;
        if (!TakeNumber(p, spec, n))
            return false;
    }
    if (*p == 'l' || *p == 'h')
        ++p; // arguments are passed at full width
    if (!*p || !std::strchr("diuxXocs", *p))
        return false;
    type = *p++;
    if (type == 's') {
        spec[n++] = 's';
    } else if (type == 'c') {
        spec[n++] = 'c';
    } else {
        spec[n++] = 'l';
        spec[n++] = type;
    }
    spec[n] = '\0';
    return true;
}

bool Matches(char type, const TextArg& arg)
{
    return (type == 's') == (arg.kind == TextArg::Kind::Text);
}

// Formats into out; false when the format does not fit the arguments.
bool TryFormat(char* out, size_t outSize, const char* format, std::initializer_list<TextArg> args)
{
    const TextArg* next = args.begin();
    size_t length = 0;
    for (const char* p = format; *p;) {
        char piece[512];
        if (*p != '%') {
            piece[0] = *p++;
            piece[1] = '\0';
        } else if (p[1] == '%') {
            std::strcpy(piece, "%");
            p += 2;
        } else {
            ++p;
            char spec[16];
            char type;
            if (!TakeConversion(p, spec, type) || next == args.end() || !Matches(type, *next))
                return false;
            if (type == 's')
                std::snprintf(piece, sizeof piece, spec, next->text);
            else if (type == 'c')
                std::snprintf(piece, sizeof piece, spec, static_cast<int>(next->integer));
            else if (type == 'd' || type == 'i')
                std::snprintf(piece, sizeof piece, spec, next->integer);
            else
                std::snprintf(piece, sizeof piece, spec, static_cast<unsigned long>(next->integer));
            ++next;
        }
        for (const char* c = piece; *c && length + 1 < outSize; ++c)
            out[length++] = *c;
    }
    out[length] = '\0';
    return next == args.end();
}

} // namespace

void FormatInstallText(char* out, size_t outSize, const char* format, std::initializer_list<TextArg> args)
{
    if (outSize == 0)
        return;
    if (!TryFormat(out, outSize, format, args)) {
        std::strncpy(out, format, outSize - 1);
        out[outSize - 1] = '\0';
    }
}

void Print(const char* text)
{
    bios::cputs(text);
}

void PrintFormatted(const char* format, std::initializer_list<TextArg> args)
{
    char text[512];
    FormatInstallText(text, sizeof text, format, args);
    Print(text);
}

void PrintMessage(int n, std::initializer_list<TextArg> args)
{
    PrintFormatted(InstallMessages[n], args);
}

void Beep()
{
    bios::putch(7);
}
