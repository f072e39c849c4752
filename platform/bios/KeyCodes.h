// BIOS key codes: an ordinary key is its character, an extended key its scan
// code times 256. The keys the decoder gives and the programs act on.
// (ncurses defines some of these names as macros: not for a file that
// includes curses.h.)
#pragma once

constexpr int KEY_CTRL_C = 0x0003;
constexpr int KEY_BACKSPACE = 0x0008;
constexpr int KEY_TAB = 0x0009;
constexpr int KEY_ENTER = 0x000D;
constexpr int KEY_ESCAPE = 0x001B;
constexpr int KEY_SPACE = 0x0020;
constexpr int KEY_SHIFT_TAB = 0x0F00;

constexpr int KEY_F1 = 0x3B00;
constexpr int KEY_F2 = 0x3C00;
constexpr int KEY_F3 = 0x3D00;
constexpr int KEY_F4 = 0x3E00;
constexpr int KEY_F5 = 0x3F00;
constexpr int KEY_F6 = 0x4000;
constexpr int KEY_F7 = 0x4100;
constexpr int KEY_F8 = 0x4200;
constexpr int KEY_F9 = 0x4300;
constexpr int KEY_F10 = 0x4400;
constexpr int KEY_F11 = 0x8500;
constexpr int KEY_F12 = 0x8600; // with any modifier: the print-screen key of the terminal
constexpr int KEY_SHIFT_F1 = 0x5400;
constexpr int KEY_SHIFT_F2 = 0x5500;
constexpr int KEY_SHIFT_F3 = 0x5600;
constexpr int KEY_SHIFT_F4 = 0x5700;
constexpr int KEY_SHIFT_F5 = 0x5800;
constexpr int KEY_SHIFT_F6 = 0x5900;
constexpr int KEY_SHIFT_F7 = 0x5A00;
constexpr int KEY_SHIFT_F8 = 0x5B00;
constexpr int KEY_SHIFT_F9 = 0x5C00;
constexpr int KEY_SHIFT_F10 = 0x5D00;
constexpr int KEY_SHIFT_F11 = 0x8700;
constexpr int KEY_CTRL_F1 = 0x5E00;
constexpr int KEY_CTRL_F2 = 0x5F00;
constexpr int KEY_CTRL_F3 = 0x6000;
constexpr int KEY_CTRL_F4 = 0x6100;
constexpr int KEY_CTRL_F5 = 0x6200;
constexpr int KEY_CTRL_F6 = 0x6300;
constexpr int KEY_CTRL_F7 = 0x6400;
constexpr int KEY_CTRL_F8 = 0x6500;
constexpr int KEY_CTRL_F9 = 0x6600;
constexpr int KEY_CTRL_F10 = 0x6700;
constexpr int KEY_CTRL_F11 = 0x8900;
constexpr int KEY_ALT_F1 = 0x6800;
constexpr int KEY_ALT_F2 = 0x6900;
constexpr int KEY_ALT_F3 = 0x6A00;
constexpr int KEY_ALT_F4 = 0x6B00;
constexpr int KEY_ALT_F5 = 0x6C00;
constexpr int KEY_ALT_F6 = 0x6D00;
constexpr int KEY_ALT_F7 = 0x6E00;
constexpr int KEY_ALT_F8 = 0x6F00;
constexpr int KEY_ALT_F9 = 0x7000;
constexpr int KEY_ALT_F10 = 0x7100;
constexpr int KEY_ALT_F11 = 0x8B00;

constexpr int KEY_HOME = 0x4700;
constexpr int KEY_UP = 0x4800;
constexpr int KEY_PAGE_UP = 0x4900;
constexpr int KEY_LEFT = 0x4B00;
constexpr int KEY_RIGHT = 0x4D00;
constexpr int KEY_END = 0x4F00;
constexpr int KEY_DOWN = 0x5000;
constexpr int KEY_PAGE_DOWN = 0x5100;
constexpr int KEY_INSERT = 0x5200;
constexpr int KEY_DELETE = 0x5300;
constexpr int KEY_CTRL_HOME = 0x7700;
constexpr int KEY_CTRL_UP = 0x8D00;
constexpr int KEY_CTRL_PAGE_UP = 0x8400;
constexpr int KEY_CTRL_LEFT = 0x7300;
constexpr int KEY_CTRL_RIGHT = 0x7400;
constexpr int KEY_CTRL_END = 0x7500;
constexpr int KEY_CTRL_DOWN = 0x9100;
constexpr int KEY_CTRL_PAGE_DOWN = 0x7600;
constexpr int KEY_CTRL_INSERT = 0x9200;
constexpr int KEY_CTRL_DELETE = 0x9300;

constexpr int KEY_CTRL_PRTSC = 0x7200;

// A character typed on the terminal that code page 437 lacks (no BIOS key has
// this code): it reaches the program so that a field can say it cannot take it.
constexpr int KEY_NOT_IN_CODE_PAGE = 0xFF00;
