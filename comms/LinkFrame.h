// The frame layout and the command bytes of the pager link (Link.h).
#pragma once

#include <cstdint>

constexpr int kMaxPayload = 21;
constexpr int kMaxFrame = kMaxPayload + 4;
constexpr int kFrameStart = 0x02;
constexpr int kRequestMarker = 0x02;
constexpr int kReplyMarker = 0x00;
constexpr int kExchangeAttempts = 10;
constexpr int kProgModeCodeSize = 4;
constexpr int kEnterProgModeMsgSize = kProgModeCodeSize + 5;
constexpr uint32_t kKeepaliveTicks = 30;

// Commands (first payload byte).
constexpr uint8_t kCommandProgrammingMode = 0x00;
constexpr uint8_t kCommandBusScript = 0x05;
constexpr uint8_t kCommandInterface = 0x07;
constexpr uint8_t kCommandRelease = 0x0F;

// The pager family's programming-mode code when VXN_PROGMODE_CODE is unset
// or not 8 hex digits.
constexpr uint8_t kDefaultProgModeCode[kProgModeCodeSize] = {0x5A, 0xA5, 0x3C, 0xC3};
