// What a command must leave in the pager, and the check of it after a line
// fault.
#include "comms/PagerGuard.h"

#include <cstring>

#include "comms/EEPROMImage.h"
#include "comms/Link.h"
#include "comms/PagerOperations.h"
#include "comms/PagerStates.h"
#include "comms/PromptProgramming.h"
#include "core/Diagnostics.h"
#include "core/MessageFormat.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "platform/bios/Timer.h"

namespace {

constexpr int kRounds = 3;

uint8_t rowsHeld[kEEPROMBytes]; // by row address, as the pager must hold them
unsigned rowsKnown = 0;         // bit r: row r read or written
bool releaseSent = false;

unsigned RowBit(int rowAddress) { return 1u << (rowAddress / kEEPROMRowSize); }

void Hold(int rowAddress, const uint8_t row[kRowBytes])
{
    std::memcpy(rowsHeld + rowAddress, row, kRowBytes);
    rowsKnown |= RowBit(rowAddress);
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

int RecheckRows(int* repairs)
{
    for (int rowAddress = 0; rowAddress < kEEPROMBytes; rowAddress += kEEPROMRowSize) {
        int result;
        if ((rowsKnown & RowBit(rowAddress)) &&
            (result = PutBackIfChanged({kConfigurationRows, rowAddress, kRowBytes, rowsHeld + rowAddress, kRowBytes},
                                       repairs)) < 0)
            return result;
    }
    return 0;
}

// Rounds of reading back until one finds nothing changed; the pager left
// released when the command released it.
int PutBackWhatTheLineChanged(int* repairs)
{
    int result = EnterProgrammingMode();
    for (int round = 0; round < kRounds && result == 0; ++round) {
        int found = 0;
        if ((result = RecheckRows(&found)) == 0)
            result = RecheckPromptsWritten(&found);
        if (result == 0 && found == 0)
            return releaseSent ? SendReleaseRequest() : 0;
        *repairs += found;
    }
    return result < 0 ? result : RESULT_VERIFY_DIFFERENCE;
}

int TellRepairs(int repairs)
{
    if (repairs == 0 || OperatingMode == COMMAND_MODE)
        return 0;
    char text[kStatusLineBufferSize];
    FormatText(text, "Line fault: %d place(s) of the pager put back", {repairs});
    return ShowStatusText(text, -1);
}

} // namespace

void StartGuardedCommand()
{
    PagerInDoubt = 0;
    rowsKnown = 0;
    releaseSent = false;
    ForgetPromptsWritten();
}

void NoteRowRead(int rowAddress, const uint8_t row[kRowBytes])
{
    if (!(rowsKnown & RowBit(rowAddress)))
        Hold(rowAddress, row);
}

void NoteRowWritten(int rowAddress, const uint8_t row[kRowBytes]) { Hold(rowAddress, row); }

void NoteReleaseSent() { releaseSent = true; }

int PutBackIfChanged(const HeldPlace& place, int* repairs)
{
    // As it must be: the bytes held, then any the pager holds after them.
    uint8_t bytes[kPromptBlockBytes], due[kPromptBlockBytes];
    const uint8_t* expected = place.heldCount == place.count ? place.held : nullptr;
    int result = ReadPlace(place, bytes, expected);
    if (result < 0 || std::memcmp(bytes, place.held, place.heldCount) == 0)
        return result;
    std::memcpy(due, bytes, place.count);
    std::memcpy(due, place.held, place.heldCount);
    if ((result = WritePlace(place, due)) < 0 || (result = ReadPlace(place, bytes, due)) < 0)
        return result;
    if (std::memcmp(bytes, due, place.count) != 0)
        return RESULT_VERIFY_DIFFERENCE;
    if (place.busAddress == kConfigurationRows)
        Diagnose("the line changed row %d of the configuration EEPROM: written back and verified", place.address);
    else
        Diagnose("the line changed %d byte(s) at %d of the prompts EEPROM: written back and verified", place.heldCount,
                 place.address);
    ++*repairs;
    return 0;
}

int GuardPagerAfterCommand(int result)
{
    // Nothing read or written: nothing the pager must hold to check it against.
    if (!PagerInDoubt || (rowsKnown == 0 && !AnyPromptsWritten()))
        return result;
    SetKeepalive(0);
    WaitLineIdle();
    int repairs = 0;
    const int checked = PutBackWhatTheLineChanged(&repairs);
    ForgetPromptsWritten();
    if (checked == 0) {
        const int shown = TellRepairs(repairs);
        return result < 0 || shown >= 0 ? result : shown;
    }
    RecordExitCode(PAGER_NOT_RESPONDING);
    Diagnose("after a line fault the pager could not be read back or put back as it must be");
    if (result < 0)
        return result;
    return OperatingMode == COMMAND_MODE ? RESULT_PAGER_NOT_RESPONDING : ReportPagerNotPutBack();
}
