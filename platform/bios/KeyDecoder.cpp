#include "platform/bios/KeyDecoder.h"

#include "platform/bios/Cp437.h"
#include "platform/bios/KeyCodes.h"

#include <algorithm>
#include <cstring>

namespace bios {
namespace {

// Function keys F1-F12 by modifier: none, Shift, Ctrl, Alt.
constexpr int kFunctionKeys[4][12] = {
    {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12},
    {KEY_SHIFT_F1, KEY_SHIFT_F2, KEY_SHIFT_F3, KEY_SHIFT_F4, KEY_SHIFT_F5, KEY_SHIFT_F6, KEY_SHIFT_F7, KEY_SHIFT_F8,
     KEY_SHIFT_F9, KEY_SHIFT_F10, KEY_SHIFT_F11, KEY_F12},
    {KEY_CTRL_F1, KEY_CTRL_F2, KEY_CTRL_F3, KEY_CTRL_F4, KEY_CTRL_F5, KEY_CTRL_F6, KEY_CTRL_F7, KEY_CTRL_F8,
     KEY_CTRL_F9, KEY_CTRL_F10, KEY_CTRL_F11, KEY_F12},
    {KEY_ALT_F1, KEY_ALT_F2, KEY_ALT_F3, KEY_ALT_F4, KEY_ALT_F5, KEY_ALT_F6, KEY_ALT_F7, KEY_ALT_F8, KEY_ALT_F9,
     KEY_ALT_F10, KEY_ALT_F11, KEY_F12},
};

enum Modifier { kPlain = 0, kShift = 1, kCtrl = 2, kAlt = 3 };

// Editing keys: plain and with Ctrl (Shift gives the plain code, as the BIOS does).
struct EditingKey {
    char name;
    int plain, ctrl;
};
constexpr EditingKey kEditingKeys[] = {
    {'A', KEY_UP, KEY_CTRL_UP},
    {'B', KEY_DOWN, KEY_CTRL_DOWN},
    {'C', KEY_RIGHT, KEY_CTRL_RIGHT},
    {'D', KEY_LEFT, KEY_CTRL_LEFT},
    {'H', KEY_HOME, KEY_CTRL_HOME},
    {'F', KEY_END, KEY_CTRL_END},
    // The rest only come as ESC [ n ~, named here by their n.
    {'2', KEY_INSERT, KEY_CTRL_INSERT},
    {'3', KEY_DELETE, KEY_CTRL_DELETE},
    {'5', KEY_PAGE_UP, KEY_CTRL_PAGE_UP},
    {'6', KEY_PAGE_DOWN, KEY_CTRL_PAGE_DOWN},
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
    case 1:
    case 7: return Editing('H', modifier);
    case 2:
    case 3:
    case 5:
    case 6: return Editing(char('0' + number), modifier);
    case 4:
    case 8: return Editing('F', modifier);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return Function(number - 10, modifier);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return Function(number - 11, modifier);
    case 23:
    case 24: return Function(number - 12, modifier);
    // rxvt and the Linux console send Shift-F3 to Shift-F10 as F13 to F20.
    case 25:
    case 26: return Function(number - 22, kShift);
    case 28:
    case 29: return Function(number - 23, kShift);
    case 31:
    case 32:
    case 33:
    case 34: return Function(number - 24, kShift);
    default: return kIgnored;
    }
}

// The final letter of ESC [ ... or ESC O ...
int LetterKey(char letter, Modifier modifier)
{
    switch (letter) {
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return Function(letter - 'P' + 1, modifier);
    case 'Z': return KEY_SHIFT_TAB;
    case 'M':
        return KEY_ENTER; // keypad Enter
    // rxvt: ESC O a-d are Ctrl with the arrows.
    case 'a':
    case 'b':
    case 'c':
    case 'd': return Editing(char(letter - 'a' + 'A'), kCtrl);
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'F': return Editing(letter, modifier);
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
    return byte < 0 ? KEY_NOT_IN_CODE_PAGE : byte;
}

} // namespace

KeyDialect DialectOfTerminal(const char* term)
{
    if (!term)
        return KeyDialect::Xterm;
    bool shiftAsF11 = std::strncmp(term, "linux", 5) == 0 || std::strncmp(term, "rxvt", 4) == 0;
    return shiftAsF11 ? KeyDialect::ShiftAsF11 : KeyDialect::Xterm;
}

int DecodeKey(const unsigned char* bytes, size_t length, bool final, size_t* used, KeyDialect dialect)
{
    *used = 1;
    if (length == 0)
        return kIncomplete;
    unsigned char first = bytes[0];
    if (first == KEY_ESCAPE) {
        if (length == 1)
            return final ? KEY_ESCAPE : kIncomplete;
        if (bytes[1] == '[')
            return DecodeCsi(bytes, length, final, used, dialect);
        if (bytes[1] == 'O')
            return DecodeSs3(bytes, length, final, used);
        int alternative = EscapeAlternative(bytes[1]);
        if (alternative == kIgnored)
            return KEY_ESCAPE; // then the next byte on its own
        *used = 2;
        return alternative;
    }
    if (first == '\r' || first == '\n')
        return KEY_ENTER;
    if (first == 0x7F)
        return KEY_BACKSPACE;
    if (first >= 0xC0 && first <= 0xF7)
        return DecodeUtf8(bytes, length, final, used);
    if (first >= 0x80)
        return kIgnored;
    return first;
}

std::vector<int> TerminalBytes::Add(const unsigned char* bytes, size_t length)
{
    std::vector<int> keys;
    while (length) {
        size_t taken = std::min(length, sizeof pending_ - length_);
        std::memcpy(pending_ + length_, bytes, taken);
        length_ += taken;
        bytes += taken;
        length -= taken;
        DecodePending(length_ == sizeof pending_, &keys);
    }
    return keys;
}

int TerminalBytes::WaitMs() const { return length_ ? kSequenceRestWaitMs : -1; }

std::vector<int> TerminalBytes::Decide()
{
    std::vector<int> keys;
    DecodePending(true, &keys);
    return keys;
}

// Decodes the pending bytes into keys; the bytes of an incomplete key stay
// pending unless final.
void TerminalBytes::DecodePending(bool final, std::vector<int>* keys)
{
    while (length_) {
        size_t used = 0;
        int key = DecodeKey(pending_, length_, final, &used, dialect_);
        if (key == kIncomplete)
            return;
        if (key != kIgnored)
            keys->push_back(key);
        length_ -= used;
        std::memmove(pending_, pending_ + used, length_);
    }
}

int ScriptedBytes::Key(unsigned char byte)
{
    bool lineFeedOfPair = afterCr_ && byte == '\n';
    afterCr_ = byte == '\r';
    if (lineFeedOfPair)
        return kIgnored;
    return byte == '\r' || byte == '\n' ? KEY_ENTER : byte;
}

} // namespace bios
