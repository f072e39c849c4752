/*
 * Checks how input bytes become key codes, at three levels. DecodeKey looks at the bytes it is
 * given and returns one key, or kIncomplete or kIgnored, with the number of bytes used.
 * TerminalBytes keeps undecided bytes between reads and tells how long to wait before deciding
 * without more. ScriptedBytes takes one byte at a time and knows no escape sequences. Function and
 * cursor keys have their code in the high byte with a zero low byte, as 0x3B00 for F1, while
 * characters are below 0x100.
 */
#include "platform/bios/KeyDecoder.h"

#include "platform/bios/KeyCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using bios::DecodeKey;
using bios::kIgnored;
using bios::kIncomplete;

// The outcome of one decoding step; bytes beyond the used count belong to the next key.
struct Decoded {
    int key;
    size_t used;
};

// The final flag says that no more bytes will come, which turns an unfinished sequence into a
// decision. The dialect is left at its default.
Decoded Decode(const std::string& bytes, bool final = false)
{
    size_t used = 0;
    int key = DecodeKey(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), final, &used);
    return {key, used};
}

// The length is taken with strlen, so a case cannot contain a zero byte.
struct KeyCase {
    const char* name;
    const char* bytes;
    int key;
};

// Each sequence decodes whole into its key.
void ExpectKeys(std::initializer_list<KeyCase> cases, bios::KeyDialect dialect)
{
    for (const KeyCase& c : cases) {
        size_t used = 0;
        // Not final, so each sequence has to be recognised as complete from its own bytes.
        int key = DecodeKey(reinterpret_cast<const unsigned char*>(c.bytes), std::strlen(c.bytes), false, &used,
                            dialect);
        EXPECT_EQ(key, c.key) << c.name;
        EXPECT_EQ(used, std::strlen(c.bytes)) << c.name;
    }
}

TEST(KeyDecoder, XtermSequences)
{
    // The number after the semicolon is the modifier: 2 for Shift, 3 for Alt, 5 for Ctrl. Codes
    // rise by 0x100 per key, so F5 is 0x3B00 + 4 * 0x100 = 0x3F00, and Shift-F5 likewise 0x5400 +
    // 0x400 = 0x5800. Shift with an arrow gives the plain arrow, and a line feed counts as Enter.
    ExpectKeys(
        {
            {"F1", "\x1bOP", 0x3B00},
            {"F4", "\x1bOS", 0x3E00},
            {"F5", "\x1b[15~", 0x3F00},
            {"F6", "\x1b[17~", 0x4000},
            {"F9", "\x1b[20~", 0x4300},
            {"F10", "\x1b[21~", 0x4400},
            {"F12", "\x1b[24~", KEY_F12},
            {"Shift-F1", "\x1b[1;2P", 0x5400},
            {"Shift-F1 old", "\x1bO2P", 0x5400},
            {"Shift-F2", "\x1b[1;2Q", 0x5500},
            {"Shift-F4", "\x1b[1;2S", 0x5700},
            {"Shift-F5", "\x1b[15;2~", 0x5800},
            {"Shift-F9", "\x1b[20;2~", 0x5C00},
            {"Shift-F10", "\x1b[21;2~", 0x5D00},
            {"Alt-F8", "\x1b[19;3~", 0x6F00},
            {"Ctrl-F1", "\x1b[1;5P", 0x5E00},
            {"PgUp", "\x1b[5~", 0x4900},
            {"PgDn", "\x1b[6~", 0x5100},
            {"Up", "\x1b[A", 0x4800},
            {"Down app", "\x1bOB", 0x5000},
            {"Left", "\x1b[D", 0x4B00},
            {"Right", "\x1b[C", 0x4D00},
            {"Home", "\x1b[H", 0x4700},
            {"Home app", "\x1bOH", 0x4700},
            {"End", "\x1bOF", 0x4F00},
            {"End normal", "\x1b[F", 0x4F00},
            {"Ins", "\x1b[2~", 0x5200},
            {"Del", "\x1b[3~", 0x5300},
            {"Shift-Tab", "\x1b[Z", 0x0F00},
            {"Ctrl-Left", "\x1b[1;5D", 0x7300},
            {"Ctrl-Right", "\x1b[1;5C", 0x7400},
            {"Ctrl-Left old", "\x1b[5D", 0x7300},
            {"Shift-Up", "\x1b[1;2A", 0x4800},
            {"keypad Enter", "\x1bOM", 0x000D},
            {"Tab", "\t", 0x0009},
            {"Enter", "\r", 0x000D},
            {"LF", "\n", 0x000D},
            {"Backspace", "\x7f", 0x0008},
            {"Ctrl-H", "\x08", 0x0008},
            {"letter", "q", 'q'},
            {"Ctrl-C", "\x03", 0x0003},
            {"UTF-8 e acute", "\xc3\xa9", 0x82},
            {"UTF-8 box", "\xe2\x95\x90", 0xCD},
            {"UTF-8 euro sign, not in code page 437", "\xe2\x82\xac", KEY_NOT_IN_CODE_PAGE},
            {"F13 as Shift-F3", "\x1b[25~", 0x5600},
            {"F20 as Shift-F10", "\x1b[34~", 0x5D00},
        },
        bios::KeyDialect::Xterm);
}

// As tmux 3 sends them into a pane (TERM=screen or tmux-256color); the tmux
// keys test checks a live tmux server against the same key codes.
TEST(KeyDecoder, TmuxSequences)
{
    // Home and End arrive here as numbered sequences, 1 and 4, where the xterm table above has the
    // letters H and F.
    ExpectKeys(
        {
            {"F1", "\x1bOP", 0x3B00},
            {"F2", "\x1bOQ", 0x3C00},
            {"F5", "\x1b[15~", 0x3F00},
            {"F10", "\x1b[21~", 0x4400},
            {"F12", "\x1b[24~", KEY_F12},
            {"Shift-F2", "\x1b[1;2Q", 0x5500},
            {"Shift-F5", "\x1b[15;2~", 0x5800},
            {"Shift-F9", "\x1b[20;2~", 0x5C00},
            {"Alt-F8", "\x1b[19;3~", 0x6F00},
            {"Home", "\x1b[1~", 0x4700},
            {"End", "\x1b[4~", 0x4F00},
            {"PgUp", "\x1b[5~", 0x4900},
            {"PgDn", "\x1b[6~", 0x5100},
            {"Ins", "\x1b[2~", 0x5200},
            {"Del", "\x1b[3~", 0x5300},
            {"Shift-Tab", "\x1b[Z", 0x0F00},
            {"Ctrl-Left", "\x1b[1;5D", 0x7300},
            {"Backspace", "\x7f", 0x0008},
        },
        bios::KeyDialect::Xterm);
}

// The Linux console: F1 to F5 as ESC [ [ A-E, Shift-F1 to Shift-F10 as F11 to
// F20 (Alt-F1 to Alt-F12 switch consoles and never arrive).
TEST(KeyDecoder, LinuxConsoleSequences)
{
    // The numbers have gaps, so they cannot be turned into keys by one subtraction: Shift-F4 is 26
    // but Shift-F5 is 28, and Shift-F6 is 29 but Shift-F7 is 31. Number 24 is Shift-F2 in this
    // dialect and F12 in the xterm one, which is why the decoder has to be told the dialect.
    ExpectKeys(
        {
            {"F1", "\x1b[[A", 0x3B00},        {"F5", "\x1b[[E", 0x3F00},         {"F6", "\x1b[17~", 0x4000},
            {"F10", "\x1b[21~", 0x4400},      {"Shift-F1", "\x1b[23~", 0x5400},  {"Shift-F2", "\x1b[24~", 0x5500},
            {"Shift-F3", "\x1b[25~", 0x5600}, {"Shift-F4", "\x1b[26~", 0x5700},  {"Shift-F5", "\x1b[28~", 0x5800},
            {"Shift-F6", "\x1b[29~", 0x5900}, {"Shift-F7", "\x1b[31~", 0x5A00},  {"Shift-F8", "\x1b[32~", 0x5B00},
            {"Shift-F9", "\x1b[33~", 0x5C00}, {"Shift-F10", "\x1b[34~", 0x5D00}, {"Home", "\x1b[1~", 0x4700},
            {"End", "\x1b[4~", 0x4F00},       {"Ins", "\x1b[2~", 0x5200},        {"PgDn", "\x1b[6~", 0x5100},
            {"Up", "\x1b[A", 0x4800},         {"Backspace", "\x7f", 0x0008},
        },
        bios::KeyDialect::ShiftAsF11);
}

// rxvt: F1 to F10 as ESC [ 11-21 ~, Shift-F keys as on the Linux console,
// Ctrl with the arrows as ESC O a-d.
TEST(KeyDecoder, RxvtSequences)
{
    // The case of the last letter matters: ESC O c in lower case is Ctrl-Right. Home and End have
    // a third pair of numbers, 7 and 8.
    ExpectKeys(
        {
            {"F1", "\x1b[11~", 0x3B00},
            {"F4", "\x1b[14~", 0x3E00},
            {"Shift-F2", "\x1b[24~", 0x5500},
            {"Shift-F3", "\x1b[25~", 0x5600},
            {"Shift-F9", "\x1b[33~", 0x5C00},
            {"Home", "\x1b[7~", 0x4700},
            {"End", "\x1b[8~", 0x4F00},
            {"Ctrl-Right", "\x1bOc", 0x7400},
            {"Ctrl-Left", "\x1bOd", 0x7300},
            {"Shift-Tab", "\x1b[Z", 0x0F00},
        },
        bios::KeyDialect::ShiftAsF11);
}

// ESC then a key of the digit row, the row below it or the one below that.
TEST(KeyDecoder, EscapeAlternativesForFunctionKeys)
{
    // Digits give F1 to F10, with 0 as F10; the letters w to o give Shift-F2 to Shift-F9, and k
    // gives Alt-F8. Some strings are split after \x1b because a hex escape takes in every hex
    // digit that follows: joined to it, the 1 or the e would become part of the escape.
    ExpectKeys(
        {
            {"Esc 1",
             "\x1b"
             "1",
             0x3B00},
            {"Esc 5",
             "\x1b"
             "5",
             0x3F00},
            {"Esc 9",
             "\x1b"
             "9",
             0x4300},
            {"Esc 0",
             "\x1b"
             "0",
             0x4400},
            {"Esc =", "\x1b=", KEY_F12},
            {"Esc w", "\x1bw", 0x5500},
            {"Esc e",
             "\x1b"
             "e",
             0x5600},
            {"Esc r", "\x1br", 0x5700},
            {"Esc t", "\x1bt", 0x5800},
            {"Esc y", "\x1by", 0x5900},
            {"Esc u", "\x1bu", 0x5A00},
            {"Esc i", "\x1bi", 0x5B00},
            {"Esc o", "\x1bo", 0x5C00},
            {"Esc W", "\x1bW", 0x5500},
            {"Esc k", "\x1bk", 0x6F00},
            {"Esc K", "\x1bK", 0x6F00},
        },
        bios::KeyDialect::Xterm);
    // Upper-case O begins an SS3 sequence: it is Shift-F9 only when nothing follows.
    Decoded shiftF9 = Decode("\x1bO", true);
    EXPECT_EQ(shiftF9.key, 0x5C00);
    EXPECT_EQ(shiftF9.used, 2u);
    // Other keys after ESC are not alternatives.
    for (const char* other : {"\x1bz", "\x1b\r", "\x1b\x1b"}) {
        // The byte after ESC is left for the next call. Escape is decided at once here, without
        // the final flag, since the second byte already rules out a sequence.
        Decoded escape = Decode(other);
        EXPECT_EQ(escape.key, 0x001B) << other + 1;
        EXPECT_EQ(escape.used, 1u) << other + 1;
    }
}

TEST(KeyDecoder, DialectFollowsTheTerminalType)
{
    using bios::KeyDialect;
    // A null name stands for an unset TERM and is treated as xterm.
    struct Case {
        const char* term;
        KeyDialect dialect;
    } cases[] = {
        {"xterm-256color", KeyDialect::Xterm},    {"screen", KeyDialect::Xterm},
        {"tmux-256color", KeyDialect::Xterm},     {"linux", KeyDialect::ShiftAsF11},
        {"rxvt-unicode", KeyDialect::ShiftAsF11}, {nullptr, KeyDialect::Xterm},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bios::DialectOfTerminal(c.term), c.dialect) << (c.term ? c.term : "unset");
    // The same bytes are F12 (the print-screen key) for xterm.
    size_t used = 0;
    EXPECT_EQ(DecodeKey(reinterpret_cast<const unsigned char*>("\x1b[24~"), 5, false, &used, KeyDialect::Xterm),
              KEY_F12);
}

// Bytes as they arrive from a terminal, each read at its time: an Esc
// alternative is a function key only when its second byte comes with the ESC,
// as a terminal sends Alt with a key; an Esc typed by hand is Escape, and the
// key typed after it is itself.
TEST(TerminalBytes, KeysFollowTheTimesTheBytesArriveAt)
{
    // The cases use the decoder's own limit, so the boundary is tested exactly: a second byte
    // after kWait - 1 ms still belongs to the ESC, one after kWait ms does not.
    constexpr int kWait = bios::kSequenceRestWaitMs;
    // Times count from the start of the case and must not go down, as the gap between reads is
    // found by subtraction.
    struct Read {
        int atMs;
        const char* bytes;
    };
    // An undecided ESC O becomes Shift-F9 once the wait is over, so a P arriving later is a plain
    // P and not the end of F1. A numbered sequence that is cut off yields no key at all.
    struct Case {
        const char* name;
        std::vector<Read> reads;
        std::vector<int> keys;
    } cases[] = {
        {"Alt-6",
         {{0, "\x1b"
              "6"}},
         {KEY_F6}},
        {"Alt-6 in two reads", {{0, "\x1b"}, {kWait - 1, "6"}}, {KEY_F6}},
        {"Esc, then 6 later", {{0, "\x1b"}, {kWait, "6"}}, {KEY_ESCAPE, '6'}},
        {"Esc, then 6 much later", {{0, "\x1b"}, {400, "6"}}, {KEY_ESCAPE, '6'}},
        {"Esc, then 1 2", {{0, "\x1b"}, {150, "1"}, {300, "2"}}, {KEY_ESCAPE, '1', '2'}},
        {"Esc alone", {{0, "\x1b"}}, {KEY_ESCAPE}},
        {"Alt-w", {{0, "\x1bw"}}, {KEY_SHIFT_F2}},
        {"Esc, then w", {{0, "\x1b"}, {200, "w"}}, {KEY_ESCAPE, 'w'}},
        {"Alt-k", {{0, "\x1bk"}}, {KEY_ALT_F8}},
        {"Alt-=", {{0, "\x1b="}}, {KEY_F12}},
        {"Alt-Shift-o", {{0, "\x1bO"}}, {KEY_SHIFT_F9}},
        {"Alt-Shift-o, then P", {{0, "\x1bO"}, {200, "P"}}, {KEY_SHIFT_F9, 'P'}},
        {"keys then Alt-6", {{0, "12\x1b"}, {1, "6"}}, {'1', '2', KEY_F6}},
        {"F6 in two reads", {{0, "\x1b[1"}, {1, "7~"}}, {KEY_F6}},
        {"Esc Esc", {{0, "\x1b\x1b"}}, {KEY_ESCAPE, KEY_ESCAPE}},
        {"a sequence cut off", {{0, "\x1b[1"}, {200, "A"}}, {'A'}},
        {"UTF-8 in two reads", {{0, "\xe2\x95"}, {1, "\x90"}}, {0xCD}},
    };
    for (const Case& c : cases) {
        bios::TerminalBytes terminal(bios::KeyDialect::Xterm);
        std::vector<int> keys;
        auto take = [&keys](const std::vector<int>& more) { keys.insert(keys.end(), more.begin(), more.end()); };
        int lastMs = 0;
        for (const Read& read : c.reads) {
            // Plays the part of the reading loop: a negative wait means nothing is undecided;
            // otherwise, if the gap since the last read has reached the wait, the old bytes are
            // decided before the new ones are added. In the opposite order, ESC and a late 6 would
            // join into F6.
            if (terminal.WaitMs() >= 0 && read.atMs - lastMs >= terminal.WaitMs())
                take(terminal.Decide());
            take(terminal.Add(reinterpret_cast<const unsigned char*>(read.bytes), std::strlen(read.bytes)));
            lastMs = read.atMs;
        }
        // No further read comes, so the wait is bound to run out and what remains is decided now.
        if (terminal.WaitMs() >= 0)
            take(terminal.Decide());
        EXPECT_EQ(keys, c.keys) << c.name;
        // After the decision no byte may be left over, or the loop would go on waiting for input
        // that has been dealt with.
        EXPECT_EQ(terminal.WaitMs(), -1) << c.name;
    }
}

TEST(KeyDecoder, PartialSequencesWaitAndALoneEscapeIsEscapeOnlyAtTheEnd)
{
    // One prefix for each place a sequence can stop: after the ESC, after its introducer, within
    // the numbers, and within a UTF-8 character.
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
    // The used count covers the whole sequence, as the rest would otherwise be read as typed
    // characters: dropping just the ESC of the second case would leave "[99~" as four keys.
    struct Case {
        const char* bytes;
        size_t used;
    } cases[] = {
        {"\x1b[I", 3},   // focus in
        {"\x1b[99~", 5}, // no such key
        {"\x1b[1;2;3;4;5;6E", 14},
        {"\x80", 1}, // stray continuation byte
        {"\xc3"
         "A",
         1}, // broken UTF-8: the lead byte goes, 'A' stays
    };
    for (const Case& c : cases) {
        Decoded d = Decode(c.bytes);
        EXPECT_EQ(d.key, kIgnored) << c.bytes;
        EXPECT_EQ(d.used, c.used) << c.bytes;
    }
    // The number is far beyond the range of an int and still has to come out as no key.
    Decoded huge = Decode("\x1b[99999999999999999999~");
    EXPECT_EQ(huge.key, kIgnored);
}

TEST(ScriptedBytes, EveryByteIsItsKeyAndLineEndsAreOneEnterEach)
{
    // A line feed right after a carriage return gives no key of its own, so the eight bytes of the
    // second case make seven keys. The last string is built with its length, because it begins
    // with a zero byte.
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
        // The object remembers a preceding carriage return, so each case starts with a new one.
        bios::ScriptedBytes script;
        std::vector<int> keys;
        for (char byte : c.bytes) {
            // The cast keeps 0xFF at 255 where char is signed. The result is compared with
            // kIgnored and not with zero, since a zero byte is a key here.
            int key = script.Key(static_cast<unsigned char>(byte));
            if (key != kIgnored)
                keys.push_back(key);
        }
        EXPECT_EQ(keys, c.keys) << c.bytes;
    }
}

} // namespace
