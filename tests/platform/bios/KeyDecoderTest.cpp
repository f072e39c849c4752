#include "platform/bios/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bios::DecodeKey;
using bios::kIgnored;
using bios::kIncomplete;

struct Decoded {
    int key;
    size_t used;
};

Decoded Decode(const std::string& bytes, bool final = false)
{
    size_t used = 0;
    int key = DecodeKey(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), final, &used);
    return {key, used};
}

TEST(KeyDecoder, TerminalSequencesGiveBiosKeyCodes)
{
    struct Case {
        const char* name;
        const char* bytes;
        int key;
    } cases[] = {
        {"F1 xterm", "\x1bOP", 0x3B00},       {"F1 rxvt", "\x1b[11~", 0x3B00},
        {"F1 console", "\x1b[[A", 0x3B00},    {"F4", "\x1bOS", 0x3E00},
        {"F5", "\x1b[15~", 0x3F00},           {"F6", "\x1b[17~", 0x4000},
        {"F10", "\x1b[21~", 0x4400},          {"Shift-F1", "\x1b[1;2P", 0x5400},
        {"Shift-F1 old", "\x1bO2P", 0x5400},  {"Shift-F5", "\x1b[15;2~", 0x5800},
        {"Shift-F10", "\x1b[21;2~", 0x5D00},  {"Shift-F3 rxvt", "\x1b[25~", 0x5600},
        {"Shift-F10 rxvt", "\x1b[34~", 0x5D00}, {"Alt-F8", "\x1b[19;3~", 0x6F00},
        {"PgUp", "\x1b[5~", 0x4900},          {"PgDn", "\x1b[6~", 0x5100},
        {"Up", "\x1b[A", 0x4800},             {"Down app", "\x1bOB", 0x5000},
        {"Left", "\x1b[D", 0x4B00},           {"Right", "\x1b[C", 0x4D00},
        {"Home", "\x1b[H", 0x4700},           {"Home vt", "\x1b[1~", 0x4700},
        {"End", "\x1bOF", 0x4F00},            {"End vt", "\x1b[4~", 0x4F00},
        {"Del", "\x1b[3~", 0x5300},           {"Shift-Tab", "\x1b[Z", 0x0F00},
        {"Ctrl-Left", "\x1b[1;5D", 0x7300},   {"Ctrl-Right", "\x1b[1;5C", 0x7400},
        {"Ctrl-Left old", "\x1b[5D", 0x7300}, {"Ctrl-Right rxvt", "\x1bOc", 0x7400},
        {"Shift-Up", "\x1b[1;2A", 0x4800},    {"F12", "\x1b[24~", bios::kKeyF12},
        {"Tab", "\t", 0x0009},                {"Enter", "\r", 0x000D},
        {"LF", "\n", 0x000D},                 {"Backspace", "\x7f", 0x0008},
        {"letter", "q", 'q'},                 {"Ctrl-C", "\x03", 0x0003},
        {"UTF-8 e acute", "\xc3\xa9", 0x82},  {"UTF-8 box", "\xe2\x95\x90", 0xCD},
    };
    for (const Case& c : cases) {
        Decoded d = Decode(c.bytes);
        EXPECT_EQ(d.key, c.key) << c.name;
        EXPECT_EQ(d.used, std::string(c.bytes).size()) << c.name;
    }
}

TEST(KeyDecoder, PartialSequencesWaitAndALoneEscapeIsEscapeOnlyAtTheEnd)
{
    for (const char* partial : {"\x1b", "\x1b[", "\x1b[1;", "\x1b[15", "\x1bO", "\x1b[[", "\xe2\x95"})
        EXPECT_EQ(Decode(partial).key, kIncomplete) << partial;

    Decoded escape = Decode("\x1b", true);
    EXPECT_EQ(escape.key, 0x001B);
    EXPECT_EQ(escape.used, 1u);
    // Escape followed by an ordinary key: two keys.
    Decoded first = Decode("\x1bx");
    EXPECT_EQ(first.key, 0x001B);
    EXPECT_EQ(first.used, 1u);
    // A sequence followed by more input takes only its own bytes.
    Decoded up = Decode("\x1b[Aq");
    EXPECT_EQ(up.key, 0x4800);
    EXPECT_EQ(up.used, 3u);
}

TEST(KeyDecoder, UnknownSequencesAndBytesAreDroppedWhole)
{
    struct Case {
        const char* bytes;
        size_t used;
    } cases[] = {
        {"\x1b[I", 3},          // focus in
        {"\x1b[99~", 5},        // no such key
        {"\x1b[1;2;3;4;5;6E", 14},
        {"\x80", 1},            // stray continuation byte
        {"\xe2\x82\xac", 3},    // euro sign: not in code page 437
        {"\xc3" "A", 1},        // broken UTF-8: the lead byte goes, 'A' stays
    };
    for (const Case& c : cases) {
        Decoded d = Decode(c.bytes);
        EXPECT_EQ(d.key, kIgnored) << c.bytes;
        EXPECT_EQ(d.used, c.used) << c.bytes;
    }
    Decoded huge = Decode("\x1b[99999999999999999999~");
    EXPECT_EQ(huge.key, kIgnored);
}

TEST(ScriptedBytes, EveryByteIsItsKeyAndLineEndsAreOneEnterEach)
{
    struct Case {
        std::string bytes;
        std::vector<int> keys;
    } cases[] = {
        {"ab", {'a', 'b'}},
        {"1\n2\r3\r\n4", {'1', 0x0D, '2', 0x0D, '3', 0x0D, '4'}},
        {"\n\n\r\r", {0x0D, 0x0D, 0x0D, 0x0D}},
        {"\x1b[A", {0x1B, '[', 'A'}}, // no sequences in scripts
        {std::string("\x00\xff", 2), {0x00, 0xFF}},
    };
    for (const Case& c : cases) {
        bios::ScriptedBytes script;
        std::vector<int> keys;
        for (char byte : c.bytes) {
            int key = script.Key(static_cast<unsigned char>(byte));
            if (key != kIgnored)
                keys.push_back(key);
        }
        EXPECT_EQ(keys, c.keys) << c.bytes;
    }
}

} // namespace
