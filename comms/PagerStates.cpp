/*
 * Records what a pager command finds in the pager and what it leaves there, as pairs of before and
 * after bytes for EEPROM rows and prompt places. StartPagerStates empties the shared record; after
 * that, successful reads are noted in it, and the two functions that run ahead of a write fill in
 * after. Before the first write of a command they also read what is still missing and call the
 * history hook. A negative result from a read or from the hook goes back to the caller, which must
 * then not write.
 */
#include "comms/PagerStates.h"

#include <cstring>

#include "comms/LineFault.h"
#include "comms/Link.h"
#include "core/Hooks.h"
#include "core/Station.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"

PagerStates PagerHistoryStates;

namespace {

constexpr int kIdentityItems[] = {kProductTypeItem, kSerialNumberItem, kBuildIdItem};

// Row addresses 0 to 56 map to bits 0 to 7, so one byte covers the whole EEPROM: address 24 gives
// bit 3, 08h.
uint8_t RowBit(int rowAddress) { return uint8_t(1u << (rowAddress / kEEPROMRowSize)); }

// The prompts EEPROM is read before it is written only by the commands that
// program prompt texts: the others keep the detail bytes they write as not
// known before, and send no request more than before for them.
bool ReadsPromptPlacesFirst(int command) { return command == CMD_PROGRAM_PROMPTS; }

// The history, told once the earlier state of what is about to change is known.
int KeepHistory()
{
    PagerStates& s = PagerHistoryStates;
    const int result = Hooks.KeepPagerHistory();
    // Set only when the hook succeeds; after a failure the next write attempt still counts as the
    // first and tells the history again.
    if (result >= 0)
        s.changed = true;
    return result;
}

int ReadRowIfUnknown(int rowAddress, const uint8_t* expected)
{
    if (PagerHistoryStates.rowsBefore & RowBit(rowAddress))
        return 0;
    // The bytes are dropped here because ReadPagerRow has already noted them in the shared record.
    uint8_t row[kRowBytes];
    return ReadPagerRow(rowAddress, row, expected);
}

// The rows that say which pager this is: product type, serial number, build id.
int ReadIdentityRows()
{
    for (int item : kIdentityItems) {
        int byte = 0, bit = 0, length = 0;
        // An item that has no place inside the EEPROM is passed over and does not stop the write.
        if (GetDataItemEEPROMInfo(item, &byte, &bit, &length) < 0 || byte < 0 || byte >= kEEPROMBytes)
            continue;
        // Items that share a row cost one read, since the first read marks the row as known.
        const int result = ReadRowIfUnknown(byte / kEEPROMRowSize * kEEPROMRowSize, nullptr);
        if (result < 0)
            return result;
    }
    return 0;
}

PromptPlaceState* FindPlace(int busAddress, int address, int count, bool add)
{
    PagerStates& s = PagerHistoryStates;
    for (int i = 0; i < s.placeCount; ++i) {
        PromptPlaceState& place = s.places[i];
        // All three values must match: 4 bytes and 16 bytes at the same address are two separate
        // places.
        if (place.busAddress == busAddress && place.address == address && place.count == count)
            return &place;
    }
    // Null also means that the table is full or the count exceeds a block; the callers then go on
    // without a record of that place.
    if (!add || s.placeCount == kMaxPromptPlaces || count > kPromptBlockBytes)
        return nullptr;
    PromptPlaceState& place = s.places[s.placeCount++];
    place = {uint8_t(busAddress), uint16_t(address), uint8_t(count), false, false, {}, {}};
    return &place;
}

} // namespace

void StartPagerStates(int command)
{
    PagerStates& s = PagerHistoryStates;
    s.command = command;
    s.kept = Hooks.PagerHistoryKept();
    s.changed = false;
    // The byte arrays are not cleared, so a row in them means something only while its bit is set.
    s.rowsBefore = s.rowsAfter = 0;
    s.placeCount = 0;
}

void NoteStateRowRead(int rowAddress, const uint8_t row[kRowBytes])
{
    PagerStates& s = PagerHistoryStates;
    // An address outside the EEPROM would copy past the arrays, so it is ignored.
    if (rowAddress < 0 || rowAddress >= kEEPROMBytes)
        return;
    const uint8_t bit = RowBit(rowAddress);
    // The first read wins. A row the command has already written without knowing its earlier state
    // gets no before, as the read would return the command's own bytes.
    if (!(s.rowsBefore & bit) && !(s.changed && (s.rowsAfter & bit))) {
        std::memcpy(s.before + rowAddress, row, kRowBytes);
        s.rowsBefore |= bit;
    }
    std::memcpy(s.after + rowAddress, row, kRowBytes);
    s.rowsAfter |= bit;
}

int BeforeRowWrite(int rowAddress, const uint8_t row[kRowBytes], const uint8_t image[kEEPROMBytes])
{
    PagerStates& s = PagerHistoryStates;
    if (!s.kept)
        return 0;
    if (!s.changed) {
        // The image holds the rows the command is about to write: a row the
        // pager holds already needs one read.
        for (int r = 0; r < kEEPROMBytes; r += kEEPROMRowSize) {
            const int result = ReadRowIfUnknown(r, r == rowAddress ? row : image + r);
            if (result < 0)
                return result;
        }
        const int result = KeepHistory();
        if (result < 0)
            return result;
    }
    std::memcpy(s.after + rowAddress, row, kRowBytes);
    s.rowsAfter |= RowBit(rowAddress);
    return 0;
}

void NoteStatePromptRead(int busAddress, int address, const uint8_t* bytes, int count)
{
    PromptPlaceState* place = FindPlace(busAddress, address, count, true);
    if (!place)
        return;
    // A place with after but no before was written unread, so what is read now is not its earlier
    // state.
    if (!place->beforeKnown && !place->afterKnown) {
        std::memcpy(place->before, bytes, size_t(count));
        place->beforeKnown = true;
    }
    std::memcpy(place->after, bytes, size_t(count));
    place->afterKnown = true;
}

int BeforePromptWrite(int busAddress, int address, const uint8_t* bytes, int count)
{
    PagerStates& s = PagerHistoryStates;
    if (!s.kept)
        return 0;
    PromptPlaceState* place = FindPlace(busAddress, address, count, true);
    // Taken before the read below, which sets beforeKnown through the same record; the later test
    // needs the old answer to see that the place has just become known.
    const bool unknown = place && !place->beforeKnown && !place->afterKnown;
    int result = 0;
    if (!s.changed && (result = ReadIdentityRows()) < 0)
        return result;
    if (unknown && ReadsPromptPlacesFirst(s.command)) {
        uint8_t payload[kMaxPayload], held[kPromptBlockBytes];
        if ((result = ReadConfirmed(payload, PromptReadRequest(payload, busAddress, address, count), held, count,
                                    bytes)) < 0)
            return result;
        NoteStatePromptRead(busAddress, address, held, count);
    }
    // The history is told at the first write and again for each place read just above. Three
    // unread blocks in a prompt programming command tell it three times; other commands tell it
    // once.
    if ((!s.changed || (unknown && place->beforeKnown)) && (result = KeepHistory()) < 0)
        return result;
    if (place) {
        std::memcpy(place->after, bytes, size_t(count));
        place->afterKnown = true;
    }
    return 0;
}

int ReadPagerRow(int rowAddress, uint8_t row[kRowBytes], const uint8_t* expected)
{
    uint8_t payload[kMaxPayload];
    const int result = ReadConfirmed(payload, RowReadRequest(payload, rowAddress), row, kRowBytes, expected);
    // A failed read leaves both records untouched, so a row is never marked known with unconfirmed
    // bytes.
    if (result == 0) {
        NoteRowRead(rowAddress, row);
        NoteStateRowRead(rowAddress, row);
    }
    return result;
}
