/*
 * Turns a history record into bytes and back, and picks bit fields out of a stored pager image.
 * Encoding appends the fields one after another through Writer and closes them with a CRC-32 over
 * all that precedes it. Decoding reads the same fields in the same order through Reader, so a
 * change to one side needs the same change on the other and in the two size constants. Reader does
 * not check bounds; the decoder compares the size with the fixed part before reading it, and with
 * the place count before reading the places.
 */
#include "files/HistoryRecord.h"

#include <cstring>

namespace {

constexpr char kMagic[8] = {'V', 'X', 'N', 'H', 'I', 'S', '0', '1'};
// Everything but the places and the CRC: 8 magic bytes, 22 bytes up to the build id, two images of
// 64 bytes with a row byte each, and the 2-byte place count.
constexpr size_t kFixedBytes = 162;
// Bus address, address (2 bytes), count and flags make 5, the two 16-byte contents 32: 37 bytes a
// place.
constexpr size_t kPlaceBytes = 5 + 2 * kHistoryPlaceBytes;

uint32_t Crc32(const uint8_t* bytes, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

class Writer {
public:
    void Byte(uint8_t value) { bytes_.push_back(value); }
    void Word(uint16_t value)
    {
        Byte(uint8_t(value));
        Byte(uint8_t(value >> 8));
    }
    void Long(uint32_t value)
    {
        Word(uint16_t(value));
        Word(uint16_t(value >> 16));
    }
    void Bytes(const uint8_t* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
    std::vector<uint8_t>& Result() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class Reader {
public:
    explicit Reader(const uint8_t* bytes) : bytes_(bytes) {}
    uint8_t Byte() { return bytes_[at_++]; }
    uint16_t Word()
    {
        // Read in a statement of its own because the operands of | have no fixed order of
        // evaluation, and the low byte must be taken first.
        const uint16_t low = Byte();
        return uint16_t(low | Byte() << 8);
    }
    uint32_t Long()
    {
        const uint32_t low = Word();
        return low | uint32_t(Word()) << 16;
    }
    void Bytes(uint8_t* data, size_t size)
    {
        std::memcpy(data, bytes_ + at_, size);
        at_ += size;
    }

private:
    const uint8_t* bytes_;
    size_t at_ = 0;
};

} // namespace

std::vector<uint8_t> EncodeHistoryRecord(const HistoryRecord& record)
{
    Writer out;
    out.Bytes(reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic);
    out.Byte(record.state);
    out.Byte(record.command);
    out.Byte(record.mode);
    out.Byte(record.userGroup);
    out.Long(record.started);
    out.Long(record.ended);
    out.Word(uint16_t(record.result));
    out.Byte(record.exitCode);
    out.Byte(record.productType);
    out.Long(record.serialNumber);
    out.Word(record.buildId);
    out.Byte(record.rowsBefore);
    out.Bytes(record.before, kHistoryImageBytes);
    out.Byte(record.rowsAfter);
    out.Bytes(record.after, kHistoryImageBytes);
    out.Word(uint16_t(record.places.size()));
    for (const HistoryPlace& place : record.places) {
        out.Byte(place.busAddress);
        out.Word(place.address);
        out.Byte(place.count);
        // Bit 0 tells that the content before is known, bit 1 the content after.
        out.Byte(uint8_t((place.beforeKnown ? 1 : 0) | (place.afterKnown ? 2 : 0)));
        out.Bytes(place.before, kHistoryPlaceBytes);
        out.Bytes(place.after, kHistoryPlaceBytes);
    }
    std::vector<uint8_t>& bytes = out.Result();
    const uint32_t crc = Crc32(bytes.data(), bytes.size());
    out.Long(crc);
    return bytes;
}

bool DecodeHistoryRecord(const uint8_t* bytes, size_t size, HistoryRecord* record, std::string* error)
{
    if (size < kFixedBytes + 4 || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        *error = size < kFixedBytes + 4 ? "too short for a record" : "not a history record";
        return false;
    }
    Reader in(bytes + sizeof kMagic);
    // Filled locally, so the caller's record stays untouched when a later check fails.
    HistoryRecord r;
    r.state = in.Byte();
    r.command = in.Byte();
    r.mode = in.Byte();
    r.userGroup = in.Byte();
    r.started = in.Long();
    r.ended = in.Long();
    r.result = int16_t(in.Word());
    r.exitCode = in.Byte();
    r.productType = in.Byte();
    r.serialNumber = in.Long();
    r.buildId = in.Word();
    r.rowsBefore = in.Byte();
    in.Bytes(r.before, kHistoryImageBytes);
    r.rowsAfter = in.Byte();
    in.Bytes(r.after, kHistoryImageBytes);
    const size_t places = in.Word();
    // The length must match exactly: two places need 162 + 74 + 4 = 240 bytes.
    if (places > kHistoryMaxPlaces || size != kFixedBytes + places * kPlaceBytes + 4) {
        *error = "its length does not match its " + std::to_string(places) + " prompt place(s)";
        return false;
    }
    if (r.state != HISTORY_OPEN && r.state != HISTORY_CLOSED) {
        *error = "state " + std::to_string(r.state) + " is neither open nor closed";
        return false;
    }
    // A second reader fetches the CRC from the last four bytes, leaving the first one at the start
    // of the places.
    Reader tail(bytes + size - 4);
    if (tail.Long() != Crc32(bytes, size - 4)) {
        *error = "its CRC does not match (damaged)";
        return false;
    }
    for (size_t i = 0; i < places; ++i) {
        HistoryPlace place;
        place.busAddress = in.Byte();
        place.address = in.Word();
        place.count = in.Byte();
        const uint8_t flags = in.Byte();
        place.beforeKnown = flags & 1;
        place.afterKnown = flags & 2;
        in.Bytes(place.before, kHistoryPlaceBytes);
        in.Bytes(place.after, kHistoryPlaceBytes);
        r.places.push_back(place);
    }
    *record = std::move(r);
    return true;
}

uint32_t HistoryImageField(const uint8_t* image, int byte, int bit, int length)
{
    uint32_t value = 0;
    // Bits are numbered from the lowest of each byte and may run into the next: byte 2, bit 3,
    // length 7 takes bits 3 to 7 of byte 2 and then bits 0 and 1 of byte 3. Positions past the
    // image count as 0.
    for (int i = 0; i < length && i < 32; ++i) {
        const int position = byte * 8 + bit + i;
        if (position / 8 < kHistoryImageBytes && (image[position / 8] >> (position % 8) & 1))
            value |= 1u << i;
    }
    return value;
}
