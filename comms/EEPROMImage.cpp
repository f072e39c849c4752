// The image, its row transfers and bit-field access.
#include "comms/EEPROMImage.h"

#include <cstring>

#include "comms/LineFault.h"
#include "comms/Link.h"
#include "comms/PagerStates.h"
#include "comms/StatusReports.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"

uint8_t EEPROMMap[kEEPROMBytes];

namespace {

constexpr int kProtectedRow = 1; // never changed by POS and SERVICING

// Both the user group and the row must match, so other user groups transfer all eight rows.
bool RowProtected(int row) { return row == kProtectedRow && (UserGroup == POS || UserGroup == SERVICING); }

// Counts the row just finished, in whole percent: row 0 gives 12 and row 7 gives 100. A skipped
// row 1 makes the display go from 12 straight to 37.
int RowPercent(int row) { return (row + 1) * 100 / kEEPROMRows; }

// Bits are numbered through the whole image from the lowest bit of byte 0, so position 13 is bit 5
// of byte 1.
bool ImageBit(int position) { return EEPROMMap[position / 8] >> (position % 8) & 1; }

} // namespace

int WritePagerRow(int rowAddress, const uint8_t row[kRowBytes])
{
    int result = BeforeRowWrite(rowAddress, row, EEPROMMap);
    if (result < 0)
        return result;
    uint8_t payload[kMaxPayload], reply[kMaxFrame];
    result = SendPagerCommand(payload, reply, RowWriteRequest(payload, rowAddress, row), 0, 0);
    if (result < 0)
        NoteRowWriteUnacknowledged(rowAddress, row);
    return result;
}

int ReadEEPROMImage(int showStatus, int mode)
{
    const char* text = nullptr;
    if (showStatus) {
        int result = GetTextString(mode == EEPROM_READING ? MSG_READING : MSG_VERIFYING, &text);
        if (result < 0)
            return result;
    }
    for (int row = 0; row < kEEPROMRows; ++row) {
        if (mode == EEPROM_VERIFYING && RowProtected(row))
            continue;
        uint8_t* bytes = EEPROMMap + row * kEEPROMRowSize;
        uint8_t held[kRowBytes];
        std::memcpy(held, bytes, kRowBytes);
        int result = ReadPagerRow(row * kEEPROMRowSize, bytes, mode == EEPROM_READING ? nullptr : held);
        if (result < 0)
            return result;
        if (showStatus && (result = ShowStatusText(text, RowPercent(row))) < 0)
            return result;
    }
    return 0;
}

int WriteEEPROMImage(int showStatus, int writeAll)
{
    const char* text = nullptr;
    if (showStatus) {
        int result = GetTextString(MSG_PROGRAMMING, &text);
        if (result < 0)
            return result;
    }
    for (int row = 0; row < kEEPROMRows; ++row) {
        if (!writeAll && RowProtected(row))
            continue;
        int result = WritePagerRow(row * kEEPROMRowSize, EEPROMMap + row * kEEPROMRowSize);
        if (result < 0)
            return result;
        NoteRowWritten(row * kEEPROMRowSize, EEPROMMap + row * kEEPROMRowSize);
        if (showStatus && (result = ShowStatusText(text, RowPercent(row))) < 0)
            return result;
    }
    return 0;
}

bool SamePagerRows(const uint8_t* image, const uint8_t* other)
{
    for (int row = 0; row < kEEPROMRows; ++row)
        if (std::memcmp(image + row * kEEPROMRowSize, other + row * kEEPROMRowSize, kRowBytes) != 0)
            return false;
    return true;
}

int CheckEEPROMRange(int byte, int bit, int length)
{
    // The byte that holds the field's last bit: byte 4, bit 6, length 8 gives 4 + 13 / 8 = 5,
    // still inside the row. With length 0 and bit 0 the division truncates to 0, so last equals
    // byte.
    const int last = byte + (bit + length - 1) / 8;
    const bool inRow = byte >= 0 && byte < kEEPROMBytes && byte % kEEPROMRowSize < kRowBytes;
    const bool lastInRow = last < kEEPROMBytes && last % kEEPROMRowSize < kRowBytes;
    if (inRow && bit >= 0 && bit < 8 && length >= 0 && lastInRow)
        return 0;
    RecordExitCode(INTERNAL_FAILURE);
    return RESULT_EEPROM_FIELD_OUTSIDE;
}

int GetEEPROMBits(int byte, int bit, int length, void* value)
{
    int result = CheckEEPROMRange(byte, bit, length);
    if (result < 0)
        return result;
    uint8_t* out = static_cast<uint8_t*>(value);
    // The loop below only sets bits, so the buffer must start at zero. When the range check fails,
    // value is left untouched.
    std::memset(out, 0, (length + 7) / 8);
    // Bit i of the value comes from position first + i. Byte 2, bit 6, length 4 starts at 22 and
    // takes bits 6 and 7 of byte 2, then bits 0 and 1 of byte 3.
    const int first = byte * 8 + bit;
    for (int i = 0; i < length; ++i)
        if (ImageBit(first + i))
            out[i / 8] |= uint8_t(1 << (i % 8));
    return 0;
}

int PutEEPROMBits(int byte, int bit, int length, const void* value)
{
    int result = CheckEEPROMRange(byte, bit, length);
    if (result < 0)
        return result;
    const uint8_t* in = static_cast<const uint8_t*>(value);
    const int first = byte * 8 + bit;
    // Zero bits are cleared as well as one bits set, so the old content of the field does not
    // matter. Bits of the value above length are ignored.
    for (int i = 0; i < length; ++i) {
        const int position = first + i;
        const uint8_t mask = uint8_t(1 << (position % 8));
        if (in[i / 8] >> (i % 8) & 1)
            EEPROMMap[position / 8] |= mask;
        else
            EEPROMMap[position / 8] &= uint8_t(~mask);
    }
    return 0;
}
