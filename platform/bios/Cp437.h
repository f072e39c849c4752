// Code page 437 and Unicode, for showing the text screen on a modern terminal.
#pragma once

#include <cstdint>

namespace bios {

char32_t Cp437ToUnicode(uint8_t byte);
// The CP437 byte of a printable character (20h-7Eh and 80h-FFh), or -1.
int UnicodeToCp437(char32_t codePoint);
// UTF-8 of a code point below 10000h into out (room for 3); returns the length.
int AppendUtf8(char32_t codePoint, char* out);

} // namespace bios
