// Terminal input bytes to BIOS key codes: the escape sequences of xterm,
// rxvt, the Linux console and tmux, the Esc alternatives of the function keys,
// and UTF-8 characters as CP437 (one CP437 lacks as KEY_NOT_IN_CODE_PAGE).
#pragma once

#include <cstddef>
#include <vector>

namespace bios {

// Where terminals differ for the same bytes: the Linux console and rxvt send
// Shift-F1 and Shift-F2 as xterm's F11 and F12 (ESC [ 23 ~, ESC [ 24 ~).
enum class KeyDialect { Xterm, ShiftAsF11 };
// The dialect of a TERM value (null or empty: Xterm).
KeyDialect DialectOfTerminal(const char* term);

// Decodes the key at the start of bytes[0..length). Returns the key code and
// the bytes it took in *used; kIncomplete when the bytes may be the start of a
// longer sequence (unless final, when nothing more is coming: a lone ESC is
// then Escape); kIgnored for a known but unused sequence or byte (*used says
// how much to drop).
//
// Esc alternatives, for terminals that keep function keys for themselves: ESC
// followed by a key of the digit row is a function key (1 to 9 and 0 are F1 to
// F10, '-' F11, '=' F12), by the key below it Shift with that function key (q
// to p), by the key two rows below Alt with it (a to l and ';'); letters in
// either case. A terminal sends them for Alt with the key.
constexpr int kIncomplete = -1;
constexpr int kIgnored = -2;
int DecodeKey(const unsigned char* bytes, size_t length, bool final, size_t* used,
              KeyDialect dialect = KeyDialect::Xterm);

// How long a key that may go on (a lone ESC, part of a sequence or of a UTF-8
// character) waits for the rest: a terminal sends a key's bytes together, so
// an ESC with nothing after it within this time is the Escape key, and the
// key typed after it is a key of its own.
constexpr int kSequenceRestWaitMs = 50;

// The bytes read from a terminal that are not keys yet.
class TerminalBytes {
public:
    explicit TerminalBytes(KeyDialect dialect) : dialect_(dialect) {}
    // Takes bytes just read; returns the keys they complete.
    std::vector<int> Add(const unsigned char* bytes, size_t length);
    // While bytes wait for the rest of their key: kSequenceRestWaitMs, the
    // time to wait for more from the last byte read; -1 when none wait.
    int WaitMs() const;
    // Nothing more came in time (or the input ended): the waiting bytes
    // decoded as they are.
    std::vector<int> Decide();

private:
    void DecodePending(bool final, std::vector<int>* keys);
    KeyDialect dialect_;
    unsigned char pending_[64];
    size_t length_ = 0;
};

// Scripted input (standard input that is not a terminal): every byte is the
// key of that character; CR, LF and the pair CR LF are one Enter each.
class ScriptedBytes {
public:
    // The key of the next byte, or kIgnored for the LF of a CR LF.
    int Key(unsigned char byte);

private:
    bool afterCr_ = false;
};

} // namespace bios
