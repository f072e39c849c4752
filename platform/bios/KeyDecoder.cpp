#include "platform/bios/KeyDecoder.h"

#include "platform/bios/Cp437.h"

#include <cstring>

namespace bios {
namespace {

constexpr unsigned char kEsc = 0x1B;

// Function keys F1-F12 by modifier: none, Shift, Ctrl, Alt.
constexpr int kFunctionKeys[4][12] = {
    {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400, 0x8500, kKeyF12},
    {0x5400, 0x5500, 0x5600, 0x5700, 0x5800, 0x5900, 0x5A00, 0x5B00, 0x5C00, 0x5D00, 0x8700, kKeyF12},
    {0x5E00, 0x5F00, 0x6000, 0x6100, 0x6200, 0x6300, 0x6400, 0x6500, 0x6600, 0x6700, 0x8900, kKeyF12},
    {0x6800, 0x6900, 0x6A00, 0x6B00, 0x6C00, 0x6D00, 0x6E00, 0x6F00, 0x7000, 0x7100, 0x8B00, kKeyF12},
};

enum Modifier { kPlain = 0, kShift = 1, kCtrl = 2, kAlt = 3 };

// Editing keys: plain and with Ctrl (Shift gives the plain code, as the BIOS does).
struct EditingKey {
    char name;
    int plain, ctrl;
};
constexpr EditingKey kEditingKeys[] = {
    {'A', 0x4800, 0x8D00}, // Up
    {'B', 0x5000, 0x9100}, // Down
    {'C', 0x4D00, 0x7400}, // Right
    {'D', 0x4B00, 0x7300}, // Left
    {'H', 0x4700, 0x7700}, // Home
    {'F', 0x4F00, 0x7500}, // End
    // The rest only come as ESC [ n ~, named here by their n.
    {'2', 0x5200, 0x9200}, // Insert
    {'3', 0x5300, 0x9300}, // Delete
    {'5', 0x4900, 0x8400}, // PgUp
    {'6', 0x5100, 0x7600}, // PgDn
};

int Editing(char name, Modifier modifier)
{
    for (const EditingKey& key : kEditingKeys)
        if (key.name == name)
            return modifier == kCtrl ? key.ctrl : key.plain;
    return kIgnored;
}

int Function(int number, Modifier modifier) { return kFunctionKeys[modifier][number - 1]; }

// xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl); Ctrl wins over Alt,
// Alt over Shift.
Modifier FromParameter(int parameter)
{
    int bits = parameter > 1 ? parameter - 1 : 0;
    return (bits & 4) ? kCtrl : (bits & 2) ? kAlt : (bits & 1) ? kShift : kPlain;
}

// ESC [ n ~ (with an optional ;modifier).
int TildeKey(int number, Modifier modifier, KeyDialect dialect)
{
    if (dialect == KeyDialect::ShiftAsF11 && (number == 23 || number == 24))
        return Function(number - 22, kShift);
    switch (number) {
    case 1: case 7: return Editing('H', modifier);
    case 2: case 3: case 5: case 6: return Editing(char('0' + number), modifier);
    case 4: case 8: return Editing('F', modifier);
    case 11: case 12: case 13: case 14: case 15: return Function(number - 10, modifier);
    case 17: case 18: case 19: case 20: case 21: return Function(number - 11, modifier);
    case 23: case 24: return Function(number - 12, modifier);
    // rxvt and the Linux console send Shift-F3 to Shift-F10 as F13 to F20.
    case 25: case 26: return Function(number - 22, kShift);
    case 28: case 29: return Function(number - 23, kShift);
    case 31: case 32: case 33: case 34: return Function(number - 24, kShift);
    default: return kIgnored;
    }
}

// The final letter of ESC [ ... or ESC O ...
int LetterKey(char letter, Modifier modifier)
{
    switch (letter) {
    case 'P': case 'Q': case 'R': case 'S': return Function(letter - 'P' + 1, modifier);
    case 'Z': return 0x0F00; // Shift-Tab
    case 'M': return 0x000D; // keypad Enter
    // rxvt: ESC O a-d are Ctrl with the arrows.
    case 'a': case 'b': case 'c': case 'd': return Editing(char(letter - 'a' + 'A'), kCtrl);
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'F': return Editing(letter, modifier);
    default: return kIgnored;
    }
}

// ESC [ parameters final. Parameters are digits and ';'.
int DecodeCsi(const unsigned char* bytes, size_t length, bool final, size_t* used, KeyDialect dialect)
{
    size_t i = 2;
    if (i < length && bytes[i] == '[') { // Linux console F1-F5: ESC [ [ A-E
        if (i + 1 >= length)
            return final ? kIgnored : kIncomplete;
        *used = i + 2;
        unsigned char letter = bytes[i + 1];
        return letter >= 'A' && letter <= 'E' ? Function(letter - 'A' + 1, kPlain) : kIgnored;
    }
    int parameters[2] = {0, 0};
    int count = 0;
    for (; i < length; ++i) {
        unsigned char c = bytes[i];
        if (c >= '0' && c <= '9') {
            if (count < 2 && parameters[count] < 10000)
                parameters[count] = parameters[count] * 10 + (c - '0');
            continue;
        }
        if (c == ';') {
            ++count;
            continue;
        }
        if (c >= 0x20 && c <= 0x3F) // other parameter and intermediate bytes
            continue;
        *used = i + 1;
        if (c < 0x40 || c > 0x7E)
            return kIgnored;
        // ESC [ 1 ; m X, or the older ESC [ m X.
        Modifier modifier = FromParameter(count >= 1 ? parameters[1] : c != '~' ? parameters[0] : 0);
        if (c == '~')
            return TildeKey(parameters[0], modifier, dialect);
        return LetterKey(char(c), modifier);
    }
    if (final) {
        *used = length;
        return kIgnored;
    }
    return kIncomplete;
}

// ESC then a key of the digit row, or of the row below or two rows below it:
// the function key in that column, plain, with Shift or with Alt; kIgnored
// for any other key.
int EscapeAlternative(unsigned char key)
{
    static constexpr const char* kRows[3] = {"1234567890-=", "qwertyuiop", "asdfghjkl;"};
    constexpr Modifier kRowModifier[3] = {kPlain, kShift, kAlt};
    char lower = char(key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key);
    for (int row = 0; row < 3; ++row) {
        const char* found = lower ? std::strchr(kRows[row], lower) : nullptr;
        if (found)
            return Function(int(found - kRows[row]) + 1, kRowModifier[row]);
    }
    return kIgnored;
}

// ESC O letter, optionally with a modifier digit between (ESC O 2 P).
int DecodeSs3(const unsigned char* bytes, size_t length, bool final, size_t* used)
{
    size_t i = 2;
    Modifier modifier = kPlain;
    if (i < length && bytes[i] >= '1' && bytes[i] <= '9') {
        modifier = FromParameter(bytes[i] - '0');
        ++i;
    }
    if (i >= length) {
        *used = length;
        if (!final)
            return kIncomplete;
        return length == 2 ? EscapeAlternative('O') : kIgnored; // ESC O alone: the Esc alternative
    }
    *used = i + 1;
    return LetterKey(char(bytes[i]), modifier);
}

int DecodeUtf8(const unsigned char* bytes, size_t length, bool final, size_t* used)
{
    unsigned char lead = bytes[0];
    size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t codePoint = lead & (0x3F >> (size - 1));
    for (size_t i = 1; i < size; ++i) {
        if (i >= length) {
            *used = length;
            return final ? kIgnored : kIncomplete;
        }
        if ((bytes[i] & 0xC0) != 0x80) {
            *used = i;
            return kIgnored;
        }
        codePoint = codePoint << 6 | (bytes[i] & 0x3F);
    }
    *used = size;
    int byte = UnicodeToCp437(codePoint);
    return byte < 0 ? kIgnored : byte;
}

} // namespace

KeyDialect DialectOfTerminal(const char* term)
{
    if (!term)
        return KeyDialect::Xterm;
    bool shiftAsF11 = std::strncmp(term, "linux", 5) == 0 || std::strncmp(term, "rxvt", 4) == 0;
    return shiftAsF11 ? KeyDialect::ShiftAsF11 : KeyDialect::Xterm;
}

int PendingKeyWaitMs(const unsigned char* bytes, size_t length)
{
    return length == 1 && bytes[0] == kEsc ? kEscapeAlternativeWaitMs : kSequenceRestWaitMs;
}

int DecodeKey(const unsigned char* bytes, size_t length, bool final, size_t* used, KeyDialect dialect)
{
    *used = 1;
    if (length == 0)
        return kIncomplete;
    unsigned char first = bytes[0];
    if (first == kEsc) {
        if (length == 1)
            return final ? 0x001B : kIncomplete;
        if (bytes[1] == '[')
            return DecodeCsi(bytes, length, final, used, dialect);
        if (bytes[1] == 'O')
            return DecodeSs3(bytes, length, final, used);
        int alternative = EscapeAlternative(bytes[1]);
        if (alternative == kIgnored)
            return 0x001B; // Escape, then the next byte on its own
        *used = 2;
        return alternative;
    }
    if (first == '\r' || first == '\n')
        return 0x000D;
    if (first == 0x7F)
        return 0x0008; // Backspace
    if (first >= 0xC0 && first <= 0xF7)
        return DecodeUtf8(bytes, length, final, used);
    if (first >= 0x80)
        return kIgnored;
    return first;
}

int ScriptedBytes::Key(unsigned char byte)
{
    bool lineFeedOfPair = afterCr_ && byte == '\n';
    afterCr_ = byte == '\r';
    if (lineFeedOfPair)
        return kIgnored;
    return byte == '\r' || byte == '\n' ? 0x000D : byte;
}

} // namespace bios
