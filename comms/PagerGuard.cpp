// What a command must leave in the pager, and the check of it after a line
// fault.
#include "comms/PagerGuard.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "comms/EEPROMImage.h"
#include "comms/LineFault.h"
#include "comms/Link.h"
#include "comms/PagerStates.h"
#include "comms/PromptProgramming.h"
#include "comms/StatusReports.h"
#include "core/Diagnostics.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/bios/Timer.h"

namespace {

constexpr size_t kChecksPerPlace = 6; // at most, on average over the places

const LineFaultState& Fault() { return PagerLineFault(); }

unsigned RowBit(int rowAddress) { return 1u << (rowAddress / kEEPROMRowSize); }

// The bytes as "01 4F 00 12".
void HexBytes(const uint8_t* bytes, int count, char* text, size_t size)
{
    text[0] = 0;
    for (int i = 0, used = 0; i < count && size_t(used) + 4 <= size; ++i)
        used += std::snprintf(text + used, size - size_t(used), i ? " %02X" : "%02X", bytes[i]);
}

bool HoldsUnacknowledgedWrite(const HeldPlace& place, const uint8_t* bytes)
{
    return place.busAddress == kConfigurationRows && (Fault().rowsWithoutAck & RowBit(place.address)) &&
           std::memcmp(bytes, Fault().rowsUnacknowledged + place.address, kRowBytes) == 0;
}

// The place as read, confirmed; one read when it holds `expected`.
int ReadPlace(const HeldPlace& place, uint8_t* bytes, const uint8_t* expected)
{
    if (place.busAddress == kConfigurationRows)
        return ReadPagerRow(place.address, bytes, expected);
    uint8_t payload[kMaxPayload];
    const int result = ReadConfirmed(payload, PromptReadRequest(payload, place.busAddress, place.address, place.count),
                                     bytes, place.count, expected);
    if (result == 0)
        NoteStatePromptRead(place.busAddress, place.address, bytes, place.count);
    return result;
}

int WritePlace(const HeldPlace& place, const uint8_t* bytes)
{
    if (place.busAddress == kConfigurationRows)
        return WritePagerRow(place.address, bytes);
    int result = BeforePromptWrite(place.busAddress, place.address, bytes, place.count);
    if (result < 0)
        return result;
    uint8_t payload[kMaxPayload], reply[kMaxFrame];
    result = SendPagerCommand(payload, reply,
                              PromptWriteRequest(payload, place.busAddress, place.address, bytes, place.count), 0, 0);
    bios::delay(kPromptWriteCycleMs);
    return result;
}

int BlockCount(int length) { return length / kPromptBlockBytes + (length % kPromptBlockBytes != 0); }

// The places the command must leave as held: the rows read or written,
// then the prompt texts and the detail block written (which may follow the
// data in its last block). 0, or the failure of finding the detail block.
int PlacesHeld(std::vector<HeldPlace>& places)
{
    const LineFaultState& fault = Fault();
    for (int rowAddress = 0; rowAddress < kEEPROMBytes; rowAddress += kEEPROMRowSize)
        if (fault.rowsKnown & RowBit(rowAddress))
            places.push_back({kConfigurationRows, rowAddress, kRowBytes, fault.rowsHeld + rowAddress, kRowBytes});
    const auto& texts = fault.texts;
    for (int i = 0; texts.bytes && i < BlockCount(texts.length); ++i) {
        const int rest = texts.length - i * kPromptBlockBytes;
        places.push_back({texts.busAddress, texts.offset + i * kPromptBlockBytes, kPromptBlockBytes,
                          texts.bytes + i * kPromptBlockBytes, rest < kPromptBlockBytes ? rest : kPromptBlockBytes});
    }
    const auto& details = fault.details;
    if (!details.written)
        return 0;
    int busAddress = 0, offset = 0, length = 0;
    const int result = GetPromptDetails(details.product, details.mask, &busAddress, &offset, &length);
    if (result < 0)
        return result;
    places.push_back({busAddress, length + 6, 1, &details.flags, 1});
    places.push_back({busAddress, length, kPromptQuadBytes, details.bytes, kPromptQuadBytes});
    return 0;
}

// Reads the places back in turn until every one has been found as held by
// a check that nothing later could have undone. A repair may have written
// anywhere: every place is checked again after it. A line fault may hide a
// read changed on the line into a write; such a write lands where that read
// addresses (seen by the read itself) or where the request before it on the
// same EEPROM left the address: the place checked before it is checked again
// at once. The pager is left released when the command released it.
int PutBackWhatTheLineChanged(int* repairs)
{
    std::vector<HeldPlace> places;
    int result = PlacesHeld(places);
    if (result < 0 || (result = EnterProgrammingMode()) < 0)
        return result;
    const size_t count = places.size();
    std::vector<bool> clean(count, false);
    size_t cleanCount = 0, cursor = 0;
    const auto mark = [&](size_t place, bool isClean) {
        if (clean[place] != isClean)
            isClean ? ++cleanCount : --cleanCount;
        clean[place] = isClean;
    };
    // The place last checked on each EEPROM (configuration, prompts); count: none.
    size_t lastChecked[2] = {count, count};
    for (size_t check = 0; check < kChecksPerPlace * count && cleanCount < count; ++check) {
        size_t place = cursor;
        while (clean[place])
            place = (place + 1) % count;
        const unsigned faultsBefore = LineFaults;
        int found = 0;
        if ((result = PutBackIfChanged(places[place], &found)) < 0)
            return result;
        *repairs += found;
        size_t& before = lastChecked[places[place].busAddress == kConfigurationRows ? 0 : 1];
        cursor = (place + 1) % count;
        if (found != 0) {
            for (size_t other = 0; other < count; ++other)
                mark(other, false);
        } else {
            mark(place, true);
            if (LineFaults != faultsBefore && before != count && before != place)
                mark(before, false), cursor = before;
        }
        before = place;
    }
    if (cleanCount < count)
        return RESULT_VERIFY_DIFFERENCE;
    return Fault().releaseSent ? SendReleaseRequest() : 0;
}

// The reason a command does not succeed on a read in doubt.
void DescribeReadInDoubt(char (&text)[kAlertTextSize])
{
    const auto& readInDoubt = Fault().readInDoubt;
    char first[3 * kMaxPayload], taken[3 * kMaxPayload];
    HexBytes(readInDoubt.first, readInDoubt.count, first, sizeof first);
    HexBytes(readInDoubt.taken, readInDoubt.count, taken, sizeof taken);
    char full[sizeof readInDoubt.place + sizeof first + sizeof taken + 64];
    std::snprintf(full, sizeof full, "%s read %s, then twice %s: the station cannot know which the pager holds",
                  readInDoubt.place, first, taken);
    CopyText(text, full);
}

int TellRepairs(int repairs)
{
    if (repairs == 0 || OperatingMode == COMMAND_MODE)
        return 0;
    return ShowStatusMessage(MSG_LINE_FAULT_PUT_BACK, repairs);
}

} // namespace

void StartGuardedCommand() { ForgetLineFault(); }

int PutBackIfChanged(const HeldPlace& place, int* repairs)
{
    // As it must be: the bytes held, then any the pager holds after them.
    uint8_t bytes[kPromptBlockBytes], due[kPromptBlockBytes];
    const uint8_t* expected = place.heldCount == place.count ? place.held : nullptr;
    int result = ReadPlace(place, bytes, expected);
    if (result < 0 || std::memcmp(bytes, place.held, place.heldCount) == 0)
        return result;
    const bool ownWrite = HoldsUnacknowledgedWrite(place, bytes);
    std::memcpy(due, bytes, place.count);
    std::memcpy(due, place.held, place.heldCount);
    if ((result = WritePlace(place, due)) < 0 || (result = ReadPlace(place, bytes, due)) < 0)
        return result;
    if (std::memcmp(bytes, due, place.count) != 0)
        return RESULT_VERIFY_DIFFERENCE;
    if (ownWrite)
        Diagnose("row %d of the configuration EEPROM held the station's own write, which the pager did not "
                 "acknowledge: written back as the command leaves it and verified",
                 place.address);
    else if (place.busAddress == kConfigurationRows)
        Diagnose("the line changed row %d of the configuration EEPROM: written back and verified", place.address);
    else
        Diagnose("the line changed %d byte(s) at %d of the prompts EEPROM: written back and verified", place.heldCount,
                 place.address);
    ++*repairs;
    return 0;
}

int GuardPagerAfterCommand(int result)
{
    const LineFaultState& fault = Fault();
    if (!fault.inDoubt)
        return result;
    int checked = 0, repairs = 0;
    // Nothing read or written: nothing the pager must hold to check it against.
    if (fault.rowsKnown != 0 || fault.texts.bytes != nullptr || fault.details.written) {
        Diagnose("pager in doubt: %s", fault.reason);
        SetKeepalive(0);
        WaitLineIdle();
        checked = PutBackWhatTheLineChanged(&repairs);
    }
    char reason[kAlertTextSize] = "";
    if (fault.readInDoubt.seen) {
        DescribeReadInDoubt(reason);
        Diagnose("%s", reason);
    }
    if (checked != 0) {
        RecordExitCode(PAGER_NOT_RESPONDING);
        Diagnose("after a line fault the pager could not be read back or put back as it must be");
        if (result < 0)
            return result;
        return OperatingMode == COMMAND_MODE ? RESULT_PAGER_NOT_RESPONDING : ReportPagerFailure(MSG_PAGER_WRITE_FAILED);
    }
    const int shown = TellRepairs(repairs);
    if (result < 0)
        return result;
    if (fault.readInDoubt.seen) {
        RecordExitCode(PAGER_NOT_RESPONDING);
        return OperatingMode == COMMAND_MODE ? RESULT_PAGER_NOT_RESPONDING : ReportPagerFailureText(reason);
    }
    return shown >= 0 ? result : shown;
}
