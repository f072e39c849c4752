// Prompt texts: written in blocks of 16 bytes, then read back and compared.
#include "comms/PromptProgramming.h"

#include <cstring>

#include "comms/LineFault.h"
#include "comms/Link.h"
#include "comms/LinkRequests.h"
#include "comms/PagerMask.h"
#include "comms/PagerStates.h"
#include "comms/StatusReports.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"
#include "platform/bios/Timer.h"
#include "platform/dos/DosMemory.h"

namespace {

struct PromptData {
    int busAddress, offset, length;
    uint8_t* bytes; // from GetPromptsData
    // A last block that the data does not fill, as written: the data, then
    // the bytes the EEPROM held after it.
    uint8_t lastBlock[kPromptBlockBytes];
};

// Rounds up: 40 bytes take 3 blocks, 32 take 2 and 0 take none.
int BlockCount(int length) { return length / kPromptBlockBytes + (length % kPromptBlockBytes != 0); }

// Bytes of block i that belong to the prompt data.
int BlockDataBytes(const PromptData& data, int i)
{
    // With 40 bytes, blocks 0 and 1 hold 16 each and block 2 holds 8.
    const int rest = data.length - i * kPromptBlockBytes;
    return rest < kPromptBlockBytes ? rest : kPromptBlockBytes;
}

// The 16 bytes at the address, confirmed (see ReadConfirmed).
int ReadBlock(int busAddress, int address, uint8_t* block, const uint8_t* expected)
{
    uint8_t payload[kMaxPayload];
    const int result = ReadConfirmed(payload, PromptReadRequest(payload, busAddress, address, kPromptBlockBytes), block,
                                     kPromptBlockBytes, expected);
    // Only a confirmed block is noted, so the history never takes bytes from a failed read.
    if (result == 0)
        NoteStatePromptRead(busAddress, address, block, kPromptBlockBytes);
    return result;
}

const uint8_t* BlockAsWritten(const PromptData& data, int i)
{
    // For a partial last block this is valid only after WriteBlocks has filled lastBlock, so the
    // comparison has to follow the writing on the same PromptData.
    return BlockDataBytes(data, i) < kPromptBlockBytes ? data.lastBlock : data.bytes + i * kPromptBlockBytes;
}

int WriteBlocks(PromptData& data, int showStatus, const char* text)
{
    const int count = BlockCount(data.length);
    for (int i = 0; i < count; ++i) {
        const int address = data.offset + i * kPromptBlockBytes;
        const int used = BlockDataBytes(data, i);
        uint8_t whole[kPromptBlockBytes];
        // The partial block is built inside data because CompareBlocks needs it later; a whole
        // block can be found again in data.bytes, so a local buffer is enough.
        uint8_t* block = used < kPromptBlockBytes ? data.lastBlock : whole;
        int result;
        // Writes are always 16 bytes, so the bytes after the data must be fetched first or they
        // would be overwritten with garbage. For 40 bytes of data, the last block gets 8 new bytes
        // and keeps 8 old ones.
        if (used < kPromptBlockBytes && (result = ReadBlock(data.busAddress, address, block, nullptr)) < 0)
            return result;
        std::memcpy(block, data.bytes + i * kPromptBlockBytes, used);
        // This must come before the write is sent, since it may still read the old contents for
        // the history; its failure leaves the block unwritten.
        if ((result = BeforePromptWrite(data.busAddress, address, block, kPromptBlockBytes)) < 0)
            return result;
        uint8_t payload[kMaxPayload], reply[kMaxFrame];
        result = SendPagerCommand(
            payload, reply, PromptWriteRequest(payload, data.busAddress, address, block, kPromptBlockBytes), 0, 0);
        // Progress for 3 blocks runs 33, 66, 100. A negative answer from the status display ends
        // the writing too, with the earlier blocks already changed.
        if (result < 0 || (showStatus && (result = ShowStatusText(text, (i + 1) * 100 / count)) < 0))
            return result;
    }
    return 0;
}

int CompareBlocks(const PromptData& data, int showStatus, const char* text)
{
    const int count = BlockCount(data.length);
    for (int i = 0; i < count; ++i) {
        // The wait comes before each read, the first included, because the last block may have
        // been written only a moment ago.
        bios::delay(kPromptWriteCycleMs);
        // The whole block as written, the bytes kept after the data too.
        const uint8_t* written = BlockAsWritten(data, i);
        uint8_t block[kPromptBlockBytes];
        // Passing the written bytes as the expected ones lets a single matching read settle the
        // block.
        int result = ReadBlock(data.busAddress, data.offset + i * kPromptBlockBytes, block, written);
        if (result < 0)
            return result;
        // The first difference ends the comparison; later blocks are not read.
        if (std::memcmp(block, written, kPromptBlockBytes) != 0) {
            PutPagerInDoubt("a prompt text block read back is not as written");
            RecordExitCode(PROMPTS_MISMATCH);
            return RESULT_VERIFY_DIFFERENCE;
        }
        if (showStatus && (result = ShowStatusText(text, (i + 1) * 100 / count)) < 0)
            return result;
    }
    return 0;
}

int WriteTexts(PromptData& data, int showStatus)
{
    // Stays null without a status display, and is then never shown.
    const char* writing = nullptr;
    int result;
    if (showStatus &&
        ((result = GetTextString(MSG_WRITING_PROMPTS, &writing)) < 0 || (result = ShowStatusText(writing, 0)) < 0))
        return result;
    // Neither this function nor its caller sets the keepalive back, whether the writing succeeds
    // or fails.
    SetKeepalive(0);
    WaitLineIdle();
    uint8_t code[kProgModeCodeSize], payload[kMaxPayload], reply[kMaxFrame];
    LoadProgModeCode(code);
    // The blocks are sent only after the programming mode request has been accepted; if it fails,
    // no prompt text has been changed.
    if ((result = SendPagerCommand(payload, reply, ProgrammingModeRequest(payload, code), 0, 1)) < 0)
        return result;
    return WriteBlocks(data, showStatus, writing);
}

int CompareTexts(const PromptData& data, int showStatus)
{
    const char* verifying = nullptr;
    int result;
    if (showStatus && ((result = GetTextString(MSG_VERIFYING_PROMPTS, &verifying)) < 0 ||
                       (result = ShowStatusText(verifying, 0)) < 0))
        return result;
    return CompareBlocks(data, showStatus, verifying);
}

// The detail block, each read confirmed (see ReadConfirmed).
int ReadDetails(int product, int mask, uint8_t* flags, uint8_t bytes[kPromptDetailBytes], const uint8_t* expectedFlags,
                const uint8_t* expectedBytes)
{
    int busAddress = 0, offset = 0, length = 0;
    // The offset is fetched but not used: the block is placed by the length of the prompt data.
    // With a length of 400, the four detail bytes lie at 400 to 403 and the flag byte at 406.
    int result = GetPromptDetails(product, mask, &busAddress, &offset, &length);
    if (result < 0)
        return result;
    uint8_t payload[kMaxPayload];
    if ((result = ReadConfirmed(payload, PromptReadRequest(payload, busAddress, length + 6, 1), flags, 1,
                                expectedFlags)) < 0)
        return result;
    // Flag byte and detail bytes are noted as two places, with the same addresses and counts that
    // WritePromptDetails uses, so reads and writes meet in the same records.
    NoteStatePromptRead(busAddress, length + 6, flags, 1);
    bios::delay(kPromptWriteCycleMs);
    if ((result = ReadConfirmed(payload, PromptReadRequest(payload, busAddress, length, kPromptQuadBytes), bytes,
                                kPromptQuadBytes, expectedBytes)) < 0)
        return result;
    NoteStatePromptRead(busAddress, length, bytes, kPromptQuadBytes);
    return 0;
}

} // namespace

int ProgramPrompts(int showStatus)
{
    PromptData data{};
    // The variants come from the read-write data set, but the mask is the global maskNum, which
    // must be set before this is called.
    int result = GetPromptsData(ItemWord(kProductTypeItem, READ_WRITE_DATA_SET),
                                ItemWord(kPromptsVariantItem, READ_WRITE_DATA_SET),
                                ItemWord(kMessagesVariantItem, READ_WRITE_DATA_SET), maskNum, &data.busAddress,
                                &data.offset, &data.bytes, &data.length);
    if (result < 0)
        return result;
    // The buffer is released here because nothing will compare it; after a successful write
    // CompareTexts still reads from it.
    if ((result = WriteTexts(data, showStatus)) < 0) {
        dos::farfree(data.bytes);
        return result;
    }
    // Reached only when every block has been sent, so a partly written text is not noted as
    // written.
    NotePromptTextsWritten(data.busAddress, data.offset, data.bytes, data.length);
    return CompareTexts(data, showStatus);
}

int ProgramPromptDetails(int showStatus)
{
    SetKeepalive(0);
    WaitLineIdle();
    uint8_t written[kPromptDetailBytes], flags = 0;
    for (int i = 0; i < kPromptDetailBytes; ++i) {
        written[i] = uint8_t(ItemWord(kPromptDetailItem + i, READ_WRITE_DATA_SET));
        // Bit 4 + i marks a detail byte that is not zero: values 5, 0, 0, 9 give flags 90h. The
        // test is on the stored byte, so an item value of 256 is written as 0 and sets no flag.
        if (written[i] != 0)
            flags |= uint8_t(1 << (4 + i));
    }
    int result;
    if (showStatus && (result = ShowStatusMessage(MSG_WRITING_DETAILS, 0)) < 0)
        return result;
    const int product = ItemWord(kProductTypeItem, READ_WRITE_DATA_SET);
    if ((result = WritePromptDetails(product, maskNum, flags, written)) < 0)
        return result;
    NotePromptDetailsWritten(product, maskNum, flags, written);
    bios::delay(kPromptWriteCycleMs);
    if (showStatus && (result = ShowStatusMessage(MSG_READING_DETAILS, 0)) < 0)
        return result;
    uint8_t read[kPromptDetailBytes], readFlags = 0;
    // The expected values are what was just written, so matching contents need one read each.
    if ((result = ReadDetails(product, maskNum, &readFlags, read, &flags, written)) < 0)
        return result;
    // Flag byte and all four detail bytes must match; one difference is enough to put the pager in
    // doubt.
    if (readFlags == flags && std::memcmp(read, written, sizeof read) == 0)
        return 0;
    PutPagerInDoubt("the prompt details read back are not as written");
    RecordExitCode(DATA_ITEM_MISMATCH);
    return RESULT_VERIFY_DIFFERENCE;
}

int WritePromptDetails(int product, int mask, uint8_t flags, const uint8_t bytes[kPromptDetailBytes])
{
    int busAddress = 0, offset = 0, length = 0;
    int result = GetPromptDetails(product, mask, &busAddress, &offset, &length);
    if (result < 0)
        return result;
    uint8_t payload[kMaxPayload], reply[kMaxFrame];
    // The flag byte goes first, with the history told before it is sent. Either failure returns
    // before the detail bytes are touched.
    if ((result = BeforePromptWrite(busAddress, length + 6, &flags, 1)) < 0 ||
        (result = SendPagerCommand(payload, reply, PromptWriteRequest(payload, busAddress, length + 6, &flags, 1), 0,
                                   0)) < 0)
        return result;
    // The second write may itself begin with a read of the old bytes, so the EEPROM gets its write
    // cycle first.
    bios::delay(kPromptWriteCycleMs);
    if ((result = BeforePromptWrite(busAddress, length, bytes, kPromptQuadBytes)) < 0)
        return result;
    return SendPagerCommand(payload, reply, PromptWriteRequest(payload, busAddress, length, bytes, kPromptQuadBytes), 0,
                            0);
}

int ReadPromptDetails(int product, int mask, uint8_t* flags, uint8_t bytes[kPromptDetailBytes])
{
    // With nothing expected, no single read can settle a value.
    return ReadDetails(product, mask, flags, bytes, nullptr, nullptr);
}
