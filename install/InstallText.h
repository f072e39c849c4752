// Texts of the installer: the message table of the chosen language, a safe
// formatter for them and console output.
#pragma once

#include <cstddef>
#include <initializer_list>

constexpr int kMessageCount = 83;
constexpr int kMessageSize = 82; // 81 characters and the terminator

// Message texts 0 to 82 of the chosen language, as read from INSTALL.DAT.
extern char InstallMessages[kMessageCount][kMessageSize];

struct TextArg {
    enum class Kind { Integer, Text } kind;
    long integer = 0;
    const char* text = nullptr;
    TextArg(int value) : kind(Kind::Integer), integer(value) {}
    TextArg(long value) : kind(Kind::Integer), integer(value) {}
    TextArg(const char* value) : kind(Kind::Text), text(value ? value : "") {}
};

// Formats `format` with args when each of its conversions matches the argument
// in its place (%d %i %u %x %X %o %c for numbers, %s for texts; flags, widths
// and precisions of at most 80; no %n, no *) and their counts agree; otherwise
// the text is copied as it stands. The result always fits and is terminated.
void FormatInstallText(char* out, size_t outSize, const char* format, std::initializer_list<TextArg> args);

// Writes a text to the console.
void Print(const char* text);
// Writes a formatted text (texts of any length are cut at 511 characters).
void PrintFormatted(const char* format, std::initializer_list<TextArg> args);
// Writes message n, formatted with args.
void PrintMessage(int n, std::initializer_list<TextArg> args = {});
// Writes an error as PrintFormatted does and, where standard error is apart
// from the screen and standard output, there too: each line that is not blank
// as "vxninst: LINE", without the "*** " that marks it on the screen.
void PrintError(const char* format, std::initializer_list<TextArg> args);
// The bell character.
void Beep();
// Beeps and shows message n with a path between line feeds, as an error.
void ReportPathFailure(int n, const char* path);
