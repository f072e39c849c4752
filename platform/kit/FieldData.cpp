/*
 * Moves values between a field's variable, reached through Data(), and its display text. LoadText
 * copies the picture and puts the value into the placeholder positions; StoreText reads those
 * positions back, checks numbers and writes the variable. Both branch on the field type in the
 * same way, and for text on OPT_STRIP, so a change to one usually needs its counterpart in the
 * other.
 */
#include "platform/kit/FieldData.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace kit {
namespace {

// Places value in the placeholders, the rest blank (cut when too long).
void Fill(Field& f, const std::string& value, bool rightJustify)
{
    // Blanks every placeholder first, so a shorter value leaves nothing of the former one;
    // literals are not touched.
    for (int position : f.placeholders)
        f.text[size_t(position)] = ' ';
    size_t count = f.placeholders.size();
    size_t length = std::min(value.size(), count);
    // With 5 placeholders, a right-justified "42" starts at placeholder 3 and fills the last two.
    // A value that is too long keeps its first characters.
    size_t first = rightJustify ? count - length : 0;
    for (size_t i = 0; i < length; ++i)
        f.text[size_t(f.placeholders[first + i])] = value[i];
}

// The characters of the placeholders, in order.
std::string PlaceholderText(const Field& f)
{
    std::string value;
    for (int position : f.placeholders)
        value += f.text[size_t(position)];
    return value;
}

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string FormattedNumber(Field& f)
{
    char text[16];
    const void* data = f.Data();
    if (f.type == FIELD_UNSIGNED32) {
        uint32_t value;
        // Copying the bytes makes no demand on the alignment of the variable.
        std::memcpy(&value, data, sizeof value);
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
    } else if (f.type == FIELD_SIGNED16) {
        int16_t value;
        std::memcpy(&value, data, sizeof value);
        std::snprintf(text, sizeof text, "%d", value);
    } else {
        uint16_t value;
        std::memcpy(&value, data, sizeof value);
        std::snprintf(text, sizeof text, f.type == FIELD_HEX16 ? "%X" : "%u", value);
    }
    return text;
}

// Parses text (no blanks around it) as a number of the field's type; the
// empty text is 0.
bool ParseNumber(const Field& f, const std::string& text, uint32_t* value)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = f.type == FIELD_HEX16 ? 16 : 10;
    uint64_t magnitude = 0;
    if (i == text.size() && !text.empty())
        return false; // a sign alone
    for (; i < text.size(); ++i) {
        int c = static_cast<unsigned char>(text[i]);
        if (!(base == 16 ? std::isxdigit(c) : std::isdigit(c)))
            return false;
        // Hexadecimal letters count from 10 in either case: "1F" gives 1 * 16 + 15 = 31.
        magnitude = magnitude * uint64_t(base) + uint64_t(std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
        // Checking after each digit keeps the 64-bit sum from wrapping, however long the text is.
        if (magnitude > 0xFFFFFFFFu)
            return false;
    }
    switch (f.type) {
    case FIELD_SIGNED16:
        // The negative side reaches one further: "-32768" passes, "32768" does not.
        if (magnitude > (negative ? 32768u : 32767u))
            return false;
        *value = uint32_t(negative ? -int32_t(magnitude) : int32_t(magnitude));
        return true;
    // "-0" is accepted, "-1" is not. value is set in either case, so it counts only when the
    // result is true.
    case FIELD_UNSIGNED32: *value = uint32_t(magnitude); return !negative || magnitude == 0;
    default: // 16-bit unsigned and hexadecimal
        *value = uint32_t(magnitude);
        return magnitude <= 0xFFFF && (!negative || magnitude == 0);
    }
}

} // namespace

// The bytes the field's variable takes. Text has room for the whole picture and a terminating
// zero, even when OPT_STRIP stores less.
size_t DataSize(const Field& f)
{
    switch (f.type) {
    case FIELD_UNSIGNED32: return sizeof(uint32_t);
    case FIELD_TEXT: return f.picture.size() + 1;
    default: return sizeof(uint16_t);
    }
}

void LoadText(Field& f)
{
    f.text = f.picture; // the literals in place
    if (f.type == kListField) {
        uint16_t index;
        std::memcpy(&index, f.Data(), sizeof index);
        // An index beyond the list shows the first entry; the variable itself changes only when
        // StoreText runs.
        f.listIndex = index < f.textCount ? index : 0;
        Fill(f, f.texts[f.listIndex], false);
    } else if (f.IsNumber()) {
        Fill(f, FormattedNumber(f), f.Option(OPT_RIGHTJUSTIFY));
    } else {
        const char* data = static_cast<const char*>(f.Data());
        // Reads no further than the picture's length, even if no terminating zero comes before
        // that.
        std::string value(data, strnlen(data, f.picture.size()));
        // With OPT_STRIP the variable holds only the placeholder characters, otherwise the whole
        // text with its literals. For a literal '-' at position 2, "12-34" is kept as "1234" or as
        // "12-34".
        if (f.Option(OPT_STRIP)) {
            Fill(f, value, f.Option(OPT_RIGHTJUSTIFY));
        } else {
            Fill(f, std::string(), false);
            // Here a character's place in the variable is its place in the text; those at literal
            // positions are passed over, so the picture's literals stay.
            for (int position : f.placeholders)
                if (size_t(position) < value.size())
                    f.text[size_t(position)] = value[size_t(position)];
        }
    }
}

bool StoreText(Field& f)
{
    if (f.type == kListField) {
        uint16_t index = uint16_t(f.listIndex);
        std::memcpy(f.Data(), &index, sizeof index);
        return true;
    }
    if (f.IsNumber()) {
        uint32_t value;
        // A refused number returns before any write, so the variable keeps its old value. All
        // blanks are stored as 0.
        if (!ParseNumber(f, Trimmed(PlaceholderText(f)), &value))
            return false;
        if (f.type == FIELD_UNSIGNED32) {
            std::memcpy(f.Data(), &value, sizeof value);
        } else {
            // The low half keeps the sign in two's complement: -5 arrives as 0xFFFFFFFB and is
            // stored as 0xFFFB, which is -5 in 16 bits.
            uint16_t low = uint16_t(value);
            std::memcpy(f.Data(), &low, sizeof low);
        }
        return true;
    }
    std::string value = f.Option(OPT_STRIP) ? PlaceholderText(f) : f.text;
    // Drops trailing blanks. When there is nothing else, npos + 1 wraps to 0 and the whole value
    // is erased.
    value.erase(value.find_last_not_of(' ') + 1);
    // The count includes the terminating zero that DataSize makes room for.
    std::memcpy(f.Data(), value.c_str(), value.size() + 1);
    return true;
}

// Literals do not count: a field that shows only its picture's literals is blank.
bool IsBlank(const Field& f)
{
    for (int position : f.placeholders)
        if (f.text[size_t(position)] != ' ')
            return false;
    return true;
}

} // namespace kit
