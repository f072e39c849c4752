// The fixed requests of the system, payload byte by byte. Each builder fills
// payload (room for kMaxPayload bytes) and returns its length; the matching
// reply payload length is given with each.
#pragma once

#include <cstdint>

// The configuration EEPROM: eight rows of eight bytes.
constexpr int kEEPROMBytes = 64;
constexpr int kEEPROMRows = 8;
constexpr int kEEPROMRowSize = 8;
constexpr int kRowBytes = 6;     // bytes of a row that exist on the pager
constexpr int kRowReadReply = 7; // unused first byte, then the six
constexpr int kPromptBlockBytes = 16;
constexpr int kPromptQuadBytes = 4;

// Reply 0, or 1 with FFh.
int ProgrammingModeRequest(uint8_t* payload, const uint8_t code[4]);
int ModeRequest(uint8_t* payload);            // reply 0
int ControllerSetupRequest(uint8_t* payload); // reply 0
int ReleaseRequest(uint8_t* payload);         // reply 0
// rowAddress: the EEPROM byte number of the row's first byte (0, 8 ... 56).
int RowReadRequest(uint8_t* payload, int rowAddress);                                 // reply 7
int RowWriteRequest(uint8_t* payload, int rowAddress, const uint8_t data[kRowBytes]); // reply 0

// Prompts EEPROM at base bus address iicAddress: count is 16 (block), 4 (quad)
// or 1 (byte); any other count gives 0.
uint8_t PromptDeviceByte(int iicAddress, int address);
int PromptWriteRequest(uint8_t* payload, int iicAddress, int address, const uint8_t* data, int count); // reply 0
int PromptReadRequest(uint8_t* payload, int iicAddress, int address, int count); // reply count + 1

// What a read request of the above reads, for messages: "row 8 of the
// configuration EEPROM", or "16 byte(s) at 20h of the prompts EEPROM at bus
// address A2h" (the address within the device's page, and its device byte).
void DescribeReadRequest(const uint8_t* payload, int length, char* text, int size);
