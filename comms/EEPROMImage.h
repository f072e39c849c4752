// The station's copy of the pager's configuration EEPROM: eight rows of eight
// bytes, of which positions 0 to 5 of each row exist on the pager. Rows move
// between pager and image over the link; items move between image and data
// sets as bit fields placed by the product database.
#pragma once

#include <cstdint>

#include "comms/LinkRequests.h"
#include "comms/PagerStates.h"

constexpr int kEEPROMValueSize = 32; // the largest field value, in bytes

// Modes of ReadEEPROMImage.
enum EEPROMReadModes : int {
    EEPROM_READING = 0,
    EEPROM_VERIFYING = 1, // row 1 skipped for POS and SERVICING
    EEPROM_VERIFYING_ALL = 2,
};

extern uint8_t EEPROMMap[kEEPROMBytes];

// A row written to the pager, by its row address (0, 8 ... 56; rows are read
// with ReadPagerRow, PagerStates.h). Every row the image writes is what the
// pager must hold at the end of the command (LineFault.h); a write without
// an acknowledgement is noted as such.
int WritePagerRow(int rowAddress, const uint8_t row[kRowBytes]);

// Rows from the pager into the image; positions 6 and 7 and skipped rows keep
// what the image held. Verifying, a row that reads as the image holds it (as
// it was written) needs no second read.
int ReadEEPROMImage(int showStatus, int mode);
// Rows from the image to the pager; row 1 is skipped for POS and SERVICING
// unless writeAll.
int WriteEEPROMImage(int showStatus, int writeAll);

// Whether positions 0 to 5 of every row agree in two images.
bool SamePagerRows(const uint8_t* image, const uint8_t* other);

// 0 when the field starts and ends in positions 0 to 5 of a row; else -1033
// with exit code 100.
int CheckEEPROMRange(int byte, int bit, int length);
// The low `bits` bits of a word set, and the top bit of a field of `bits`
// bits (its sign bit); safe for any length a database may give.
constexpr uint32_t FieldMask(int bits) { return bits <= 0 ? 0 : bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }
constexpr uint32_t FieldTopBit(int bits) { return bits <= 0 || bits > 32 ? 0 : 1u << (bits - 1); }
// Copies the field into (length + 7) / 8 bytes of value, little-endian.
int GetEEPROMBits(int byte, int bit, int length, void* value);
// Stores the low length bits of value into the field; no other bit changes.
int PutEEPROMBits(int byte, int bit, int length, const void* value);

// Clears the image and fills it from the read-write data set.
int PackEEPROMImage();
// The same, the read-write set left as it is: the rows programming the set
// would write, as a verification of the pager against it expects them.
int PackExpectedImage();
// Sets the read-only data set from the image.
int UnpackEEPROMImage();
// Product type 2 below mask 6, 8 below 5, 9 below 6.
bool IsEarlyMask(int productType, int mask);
