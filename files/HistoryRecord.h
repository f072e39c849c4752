// A record of the pager history: what a pager held before a command changed
// it and what it held after, in the file format of docs/history-format.md
// (one file a command, little-endian, closed by a CRC-32).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kHistoryImageBytes = 64;
constexpr int kHistoryPlaceBytes = 16;
constexpr int kHistoryMaxPlaces = 128;
constexpr uint32_t kHistoryUnknownSerial = 0xFFFFFFFFu;
// A record file is named nnnnnnnn.HIS, its number in eight decimal digits.
constexpr char kHistoryRecordExtension[] = ".HIS";

enum HistoryState : uint8_t { HISTORY_OPEN = 1, HISTORY_CLOSED = 2 };

struct HistoryPlace {
    uint8_t busAddress = 0;
    uint16_t address = 0;
    uint8_t count = 0;
    bool beforeKnown = false, afterKnown = false;
    uint8_t before[kHistoryPlaceBytes] = {};
    uint8_t after[kHistoryPlaceBytes] = {};
};

struct HistoryRecord {
    uint8_t state = HISTORY_OPEN;
    uint8_t command = 0, mode = 0, userGroup = 0;
    uint32_t started = 0, ended = 0; // seconds since 1 January 1970
    int16_t result = 0;
    uint8_t exitCode = 0;
    uint8_t productType = 0xFF; // as the pager held it before; FFh unknown
    uint32_t serialNumber = kHistoryUnknownSerial;
    uint16_t buildId = 0;
    uint8_t rowsBefore = 0, rowsAfter = 0; // bit r: row r known
    uint8_t before[kHistoryImageBytes] = {};
    uint8_t after[kHistoryImageBytes] = {};
    std::vector<HistoryPlace> places;
};

std::vector<uint8_t> EncodeHistoryRecord(const HistoryRecord& record);
// False with the reason in *error for bytes that are not a whole record.
bool DecodeHistoryRecord(const uint8_t* bytes, size_t size, HistoryRecord* record, std::string* error);
// The low `length` bits of the field at byte, bit of an image (little-endian).
uint32_t HistoryImageField(const uint8_t* image, int byte, int bit, int length);
