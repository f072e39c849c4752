// Terminal input bytes to BIOS key codes: the escape sequences of xterm,
// rxvt, the Linux console and tmux, and UTF-8 characters as CP437.
#pragma once

#include <cstddef>

namespace bios {

constexpr int kKeyF12 = 0x8600;

// Decodes the key at the start of bytes[0..length). Returns the key code and
// the bytes it took in *used; kIncomplete when the bytes may be the start of a
// longer sequence (unless final, when nothing more is coming: a lone ESC is
// then Escape); kIgnored for a known but unused sequence or byte (*used says
// how much to drop).
constexpr int kIncomplete = -1;
constexpr int kIgnored = -2;
int DecodeKey(const unsigned char* bytes, size_t length, bool final, size_t* used);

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
