/*
 * Checks FormatText, which fills message texts with typed arguments, and CopyText. A text whose
 * conversions fit the arguments is formatted as printf would do it; otherwise it is copied
 * unchanged. Output is cut to the size of the buffer.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/MessageFormat.h"

namespace {

TEST(MessageFormatTest, FormatsMatchingConversions)
{
    char out[80];
    struct {
        const char* format;
        std::initializer_list<FormatArg> args;
        const char* expected;
    } cases[] = {
        {"Error %d detected", {-1013}, "Error -1013 detected"},
        {"Product %s unknown", {"VXN5999"}, "Product VXN5999 unknown"},
        {"%3d%%", {50}, " 50%"},
        {"%04X %lu %c", {0xAB, 70000ul, 'Q'}, "00AB 70000 Q"},
        {"%-5s|", {"ab"}, "ab   |"},
        {"no conversions", {7}, "no conversions"}, // extra arguments are ignored
    };
    for (const auto& c : cases) {
        FormatText(out, c.format, c.args);
        EXPECT_STREQ(out, c.expected) << c.format;
    }
}

// Each format gets the single integer 42. One misfit spoils the whole text: "%d and %d" comes back
// unchanged, although its first conversion would fit.
TEST(MessageFormatTest, MismatchedTextIsCopiedAsItStands)
{
    char out[80];
    const char* formats[] = {"%s", "%d and %d", "count %n", "%*d", "%999d", "%.0000005d", "%q", "%d %s", "trailing %"};
    for (const char* format : formats) {
        FormatText(out, format, {42});
        EXPECT_STREQ(out, format);
    }
}

TEST(MessageFormatTest, NeverOverrunsTheBuffer)
{
    char out[8];
    // The filler makes a missing terminator show up. Eight bytes hold 7 characters and the zero,
    // so "a long argument" ends after "a long ".
    std::memset(out, 'x', sizeof out);
    FormatText(out, "%s and more", {"a long argument"});
    EXPECT_EQ(std::strlen(out), 7u);
    EXPECT_STREQ(out, "a long ");
    FormatText(out, "%150d", {1});
    EXPECT_EQ(std::strlen(out), 7u);
    CopyText(out, "0123456789");
    EXPECT_STREQ(out, "0123456");
}

} // namespace
