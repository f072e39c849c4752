// BIOS codes of the keys the kit acts on (internal).
#pragma once

namespace kit::keys {

constexpr int kBackspace = 0x0008;
constexpr int kTab = 0x0009;
constexpr int kEnter = 0x000D;
constexpr int kEscape = 0x001B;
constexpr int kSpace = 0x0020;
constexpr int kShiftTab = 0x0F00;
constexpr int kF1 = 0x3B00;
constexpr int kHome = 0x4700;
constexpr int kUp = 0x4800;
constexpr int kPgUp = 0x4900;
constexpr int kLeft = 0x4B00;
constexpr int kRight = 0x4D00;
constexpr int kEnd = 0x4F00;
constexpr int kDown = 0x5000;
constexpr int kPgDn = 0x5100;
constexpr int kInsert = 0x5200;
constexpr int kDelete = 0x5300;

} // namespace kit::keys
