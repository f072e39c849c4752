#include "comms/LineFault.h"

#include <cstdio>
#include <cstring>

#include "platform/dos/DosMemory.h"

unsigned LineFaults = 0;

namespace {

LineFaultState state{};

unsigned RowBit(int rowAddress) { return 1u << (rowAddress / kEEPROMRowSize); }

void Hold(int rowAddress, const uint8_t row[kRowBytes])
{
    std::memcpy(state.rowsHeld + rowAddress, row, kRowBytes);
    state.rowsKnown |= RowBit(rowAddress);
}

void ForgetTextsWritten()
{
    dos::farfree(state.texts.bytes);
    state.texts = {};
}

} // namespace

const LineFaultState& PagerLineFault() { return state; }

void ForgetLineFault()
{
    ForgetTextsWritten();
    state = {};
}

void PutPagerInDoubt(const char* reason)
{
    if (!state.inDoubt)
        std::snprintf(state.reason, sizeof state.reason, "%s", reason);
    state.inDoubt = true;
}

void ReportLineFault(const char* reason)
{
    ++LineFaults;
    PutPagerInDoubt(reason);
}

void NoteRowRead(int rowAddress, const uint8_t row[kRowBytes])
{
    if (!(state.rowsKnown & RowBit(rowAddress)))
        Hold(rowAddress, row);
}

void NoteRowWritten(int rowAddress, const uint8_t row[kRowBytes])
{
    Hold(rowAddress, row);
    state.rowsWithoutAck &= ~RowBit(rowAddress);
}

void NoteRowWriteUnacknowledged(int rowAddress, const uint8_t row[kRowBytes])
{
    std::memcpy(state.rowsUnacknowledged + rowAddress, row, kRowBytes);
    state.rowsWithoutAck |= RowBit(rowAddress);
}

void NoteReleaseSent() { state.releaseSent = true; }

void NoteReadInDoubt(const uint8_t* payload, int length, const uint8_t* first, const uint8_t* taken, int count)
{
    auto& read = state.readInDoubt;
    if (read.seen)
        return;
    read.seen = true;
    DescribeReadRequest(payload, length, read.place, sizeof read.place);
    std::memcpy(read.first, first, size_t(count));
    std::memcpy(read.taken, taken, size_t(count));
    read.count = count;
}

void NotePromptTextsWritten(int busAddress, int offset, uint8_t* bytes, int length)
{
    ForgetTextsWritten();
    state.texts = {busAddress, offset, length, bytes};
}

void NotePromptDetailsWritten(int product, int mask, uint8_t flags, const uint8_t bytes[kPromptDetailBytes])
{
    state.details = {true, product, mask, flags, {}};
    std::memcpy(state.details.bytes, bytes, kPromptDetailBytes);
}
