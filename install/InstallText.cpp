/*
 * Formats the installer's texts and writes them to the console. Message texts come from a data
 * file, so TryFormat checks their conversions against typed arguments before snprintf sees them,
 * and a text that does not fit is shown as it stands. PrintFormatted and PrintError both go
 * through FormatInstallText. InstallMessages must be loaded before PrintMessage or
 * ReportPathFailure is used.
 */
#include "install/InstallText.h"

#include "platform/bios/Console.h"
#include "platform/host/StandardError.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

char InstallMessages[kMessageCount][kMessageSize];

namespace {

constexpr int kMaxWidth = 80;

// Reads a width or precision of at most kMaxWidth into printfSpec; leading zeros
// are dropped, so that at most two digits are copied.
bool TakeNumber(const char*& p, char* printfSpec, size_t& n)
{
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > kMaxWidth)
            return false;
        // A precision of .007 is copied as .7, and 81 is refused. A precision of .0 leaves the
        // bare point, which printf also reads as zero.
        if (value > 0)
            printfSpec[n++] = *p;
        ++p;
    }
    return true;
}

// Parses the conversion at p (just after '%') into printfSpec ("%-5d"); p is left
// after it. False for a conversion the formatter does not accept.
bool TakeConversion(const char*& p, char* printfSpec, char& type)
{
    // The longest result is a percent sign, five flags, two digits, a point, two digits, l, the
    // type and the terminator: 14 characters, within the caller's 16.
    size_t n = 0;
    printfSpec[n++] = '%';
    // The test of *p comes first because strchr also finds the terminator of its string.
    for (int flags = 0; *p && std::strchr("-+ #0", *p); ++flags) {
        if (flags == 5)
            return false;
        printfSpec[n++] = *p++;
    }
    if (!TakeNumber(p, printfSpec, n))
        return false;
    if (*p == '.') {
        printfSpec[n++] = *p++;
        if (!TakeNumber(p, printfSpec, n))
            return false;
    }
    if (*p == 'l' || *p == 'h')
        ++p; // arguments are passed at full width
    if (!*p || !std::strchr("diuxXocs", *p))
        return false;
    type = *p++;
    if (type == 's') {
        printfSpec[n++] = 's';
    } else if (type == 'c') {
        printfSpec[n++] = 'c';
    } else {
        // TextArg carries numbers as long, so %d and %hd both become %ld.
        printfSpec[n++] = 'l';
        printfSpec[n++] = type;
    }
    printfSpec[n] = '\0';
    return true;
}

bool Matches(char type, const TextArg& arg) { return (type == 's') == (arg.kind == TextArg::Kind::Text); }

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
            char printfSpec[16];
            char type;
            if (!TakeConversion(p, printfSpec, type) || next == args.end() || !Matches(type, *next))
                return false;
            if (type == 's')
                std::snprintf(piece, sizeof piece, printfSpec, next->text);
            else if (type == 'c')
                std::snprintf(piece, sizeof piece, printfSpec, static_cast<int>(next->integer));
            else if (type == 'd' || type == 'i')
                std::snprintf(piece, sizeof piece, printfSpec, next->integer);
            else
                std::snprintf(piece, sizeof piece, printfSpec, static_cast<unsigned long>(next->integer));
            ++next;
        }
        // Stops one short of outSize to keep room for the terminator. Parsing goes on after the
        // cut, so a mismatch further along is still found.
        for (const char* c = piece; *c && length + 1 < outSize; ++c)
            out[length++] = *c;
    }
    out[length] = '\0';
    // Arguments left over count as a mismatch too.
    return next == args.end();
}

} // namespace

void FormatInstallText(char* out, size_t outSize, const char* format, std::initializer_list<TextArg> args)
{
    if (outSize == 0)
        return;
    if (!TryFormat(out, outSize, format, args)) {
        // Overwrites whatever part TryFormat had written; strncpy adds no terminator when the text
        // fills the space, hence the next line.
        std::strncpy(out, format, outSize - 1);
        out[outSize - 1] = '\0';
    }
}

void Print(const char* text) { bios::cputs(text); }

void PrintFormatted(const char* format, std::initializer_list<TextArg> args)
{
    char text[512];
    FormatInstallText(text, sizeof text, format, args);
    Print(text);
}

void PrintMessage(int n, std::initializer_list<TextArg> args) { PrintFormatted(InstallMessages[n], args); }

void PrintError(const char* format, std::initializer_list<TextArg> args)
{
    char text[512];
    FormatInstallText(text, sizeof text, format, args);
    Print(text);
    if (!host::StandardErrorIsApart())
        return;
    std::string_view rest(text);
    while (!rest.empty()) {
        std::string_view line = rest.substr(0, rest.find('\n'));
        // Drops the line and its line feed; min covers a last line without one. From "\n*** Disk
        // full\n" the empty first line is skipped and "Disk full" is written.
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        if (line.starts_with("*** "))
            line.remove_prefix(4);
        if (line.find_first_not_of(' ') != std::string_view::npos)
            std::fprintf(stderr, "vxninst: %.*s\n", int(line.size()), line.data());
    }
}

void Beep() { bios::putch(7); }

void ReportPathFailure(int n, const char* path)
{
    Beep();
    Print("\n");
    PrintError(InstallMessages[n], {path});
    Print("\n");
}
