// Reading the pager into the read-only set, writing the read-write set into
// it, verifying, and the reset sequence.
#include "comms/PagerOperations.h"

#include <cstdint>
#include <cstring>

#include "comms/EEPROMImage.h"
#include "comms/LineFault.h"
#include "comms/Link.h"
#include "comms/LinkRequests.h"
#include "comms/PromptProgramming.h"
#include "core/Diagnostics.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/bios/Timer.h"

namespace {

constexpr uint16_t kLevelForZero = 4;
constexpr unsigned kRestartMs = 1500;

// A value the program sets into the read-only set, with its code digit.
int SetReadValue(int item, uint16_t value)
{
    // The code digit is updated only after the value has been stored; a refused value leaves the
    // digit as it was.
    const int result = SetDataItemValue(item, READ_ONLY_DATA_SET, &value, 1);
    return result < 0 ? result : UpdateSVCorPOCfromDataItem(item, READ_ONLY_DATA_SET, 1);
}

// Early masks keep the variants in a form of their own.
int CorrectPromptsVariant()
{
    // Changes two cases and stores other values back as read. Messages 16 makes prompts 16;
    // messages 0 with prompts 1 makes prompts 17; messages 0 with prompts 2 stays 2.
    const int messages = ItemWord(kMessagesVariantItem, READ_ONLY_DATA_SET);
    int prompts = ItemWord(kPromptsVariantItem, READ_ONLY_DATA_SET);
    if (messages == 16)
        prompts = 16;
    if (messages == 0 && prompts == 1)
        prompts = 17;
    return SetReadValue(kPromptsVariantItem, uint16_t(prompts));
}

// Items that are not compared: those without bits, the build id, and those excluded for the
// product type. The last test relies on maskNum.
bool LeftOutOfVerification(const DataItem& item)
{
    const int n = item.ItemNumber;
    if (item.BitLength == 0 || n == kBuildIdItem)
        return true;
    if (CurrentProductType >= kFirstNewFamilyType &&
        (n == kOldOptionsItem || n == kBacklightItem || n == kKeyClickItem))
        return true;
    if ((CurrentProductType < kFirstNewFamilyType || CurrentProductType == kManufacturingOnlyType) &&
        (n == kContrastItem || n == kMemoryLockItem))
        return true;
    // VerifyPagerData unpacks without CorrectPromptsVariant, so on an early mask the variant read
    // still has the pager's own form and would differ from the data without cause.
    return n == kPromptsVariantItem && IsEarlyMask(CurrentProductType, maskNum);
}

// Whether the item's values in the two sets agree.
bool SameInBothSets(const DataItem& item)
{
    // The item type decides how many bytes count. Numbers compare 2 or 4 bytes; texts stop at the
    // first zero character, so what lies behind the end of a text makes no difference. A
    // CHAR_STRING of 64 bits compares at most 8 characters.
    const uint8_t* read = DataItemStorage(item, READ_ONLY_DATA_SET);
    const uint8_t* written = DataItemStorage(item, READ_WRITE_DATA_SET);
    const char* readText = reinterpret_cast<const char*>(read);
    const char* writtenText = reinterpret_cast<const char*>(written);
    switch (item.ItemType) {
    case UNSIGNED_INT:
    case SIGNED_INT:
    case HEXADECIMAL:
    case ENUMERATED: return std::memcmp(read, written, 2) == 0;
    case PSEUDO_ENUMERATED: return read[0] == written[0]; // one character of a code
    case UNSIGNED_LONG: return std::memcmp(read, written, 4) == 0;
    case CHAR_STRING: return std::strncmp(readText, writtenText, item.BitLength / 8) == 0;
    case POC: return std::strncmp(readText, writtenText, kPOCDigitCount) == 0;
    case SVC: return std::strncmp(readText, writtenText, kSVCDigitCount) == 0;
    default: {
        const char* format;
        if (GetTextString(MSG_ITEM_HAS_UNKNOWN_TYPE, &format) == 0) {
            char text[kAlertTextSize];
            FormatText(text, format, {item.ItemNumber, item.ItemType});
            ReportErrorString(text, INTERNAL_FAILURE);
        }
        // An unknown type counts as a difference, so the verification fails instead of passing an
        // item nobody compared.
        return false;
    }
    }
}

// A flag bit of the reset sequence: its row as last written and its byte as found.
struct RowByte {
    int rowAddress, position, bit;
    uint8_t row[kRowBytes];
    uint8_t saved;
};

// Reads the row of the item's flag bit (one read when it is as `rows`, the
// pager's rows, hold it), remembers its byte and sets the bit; `rows` then
// holds the row as written.
int SetFlagBit(int item, uint8_t* rows, RowByte* flag)
{
    int byte = 0, length = 0;
    int result = GetDataItemEEPROMInfo(item, &byte, &flag->bit, &length);
    // The range is checked before the address is used to index `rows`.
    if (result < 0 || (result = CheckEEPROMRange(byte, flag->bit, 1)) < 0)
        return result;
    // Integer division rounds down to the start of the row, and the remainder is the place within
    // it. Were rows 16 bytes long, byte 37 would be position 5 of the row at 32.
    flag->rowAddress = byte / kEEPROMRowSize * kEEPROMRowSize;
    flag->position = byte % kEEPROMRowSize;
    uint8_t* held = rows + flag->rowAddress;
    if ((result = ReadPagerRow(flag->rowAddress, flag->row, held)) < 0)
        return result;
    // The whole byte is kept, not just the bit, so a flag that was already set is still set after
    // the byte is put back.
    flag->saved = flag->row[flag->position];
    flag->row[flag->position] |= uint8_t(1 << flag->bit);
    // Needed when both flags share a row: the second call then expects the row with the first flag
    // set, as the pager holds it by now.
    std::memcpy(held, flag->row, kRowBytes);
    return WritePagerRow(flag->rowAddress, flag->row);
}

// Writes the complete row from the copy taken when the flag was set, without reading the pager
// again. Where both flags share a row, the order of the two calls therefore matters.
int PutFlagByteBack(RowByte* flag)
{
    flag->row[flag->position] = flag->saved;
    return WritePagerRow(flag->rowAddress, flag->row);
}

// A row written read back: 0, or -1026 with exit code 70 when it is not as written.
int ReadBackRow(int rowAddress, const uint8_t written[kRowBytes])
{
    uint8_t row[kRowBytes];
    const int result = ReadPagerRow(rowAddress, row, written);
    // A failed read returns its own result and is not counted as a difference.
    if (result < 0 || std::memcmp(row, written, kRowBytes) == 0)
        return result;
    // Marks the pager as in doubt, so that the check at the end of the command puts the row back.
    PutPagerInDoubt("a row read back is not as written");
    RecordExitCode(DATA_ITEM_MISMATCH);
    return RESULT_VERIFY_DIFFERENCE;
}

// The reset sequence from item 166's flag bit on, item 105's being set.
int RestartWithTestModeSet(uint8_t* rows, RowByte* testMode)
{
    RowByte resetFlag{};
    int result;
    if ((result = SetFlagBit(kResetFlagItem, rows, &resetFlag)) < 0 || (result = SendReleaseRequest()) < 0)
        return result;
    // The release makes the pager restart, and it must be up again before programming mode is
    // entered. The newer product types wait twice, 3000 ms in all.
    bios::delay(kRestartMs);
    if (CurrentProductType >= kFirstNewFamilyType)
        bios::delay(kRestartMs);
    // Item 105's row goes back last because its copy predates item 166's flag. Suppose both are in
    // one byte, 0x00, with bits 0 and 1: the copies saved are 0x00 and 0x01, the byte is 0x03 at
    // the restart, then 0x01, then 0x00. In the reverse order it would end as 0x01, with test mode
    // set.
    if ((result = EnterProgrammingMode()) < 0 || (result = PutFlagByteBack(&resetFlag)) < 0 ||
        (result = PutFlagByteBack(testMode)) < 0 || (result = ReadBackRow(testMode->rowAddress, testMode->row)) < 0)
        return result;
    // Item 105's row, written last, holds both bytes put back when it is 166's too.
    return resetFlag.rowAddress == testMode->rowAddress ? 0 : ReadBackRow(resetFlag.rowAddress, resetFlag.row);
}

} // namespace

// Enters programming mode, reads the image and unpacks it into the read-only set, then adds what
// the image alone does not give. The set is complete only when CompleteReadDataSet has succeeded.
int ReadPagerData(int showStatus)
{
    int result;
    if (showStatus && (result = ShowStatusMessage(MSG_READING, 0)) < 0)
        return result;
    if ((result = EnterProgrammingMode()) < 0 || (result = ReadEEPROMImage(showStatus, EEPROM_READING)) < 0 ||
        (result = UnpackEEPROMImage()) < 0)
        return result;
    // Product type and mask come from the image just read, not from CurrentProductType and
    // maskNum, which may still describe another pager.
    const int productType = ItemWord(kProductTypeItem, READ_ONLY_DATA_SET);
    const int mask = ConvertBuildidToMaskNum(productType, ItemWord(kBuildIdItem, READ_ONLY_DATA_SET));
    uint8_t flags = 0, details[kPromptDetailBytes] = {};
    // Can be asked only after the unpacking, since support depends on the product type now in the
    // read-only set.
    const bool withDetails = ItemInDatabase(kPromptDetailItem) &&
                             SupportedProduct(kPromptDetailItem, READ_ONLY_DATA_SET);
    if (withDetails && (result = ReadPromptDetails(productType, mask, &flags, details)) < 0)
        return result;
    return CompleteReadDataSet(productType, mask, withDetails ? details : nullptr);
}

int CompleteReadDataSet(int productType, int mask, const uint8_t* details)
{
    int result = 0;
    // Detail byte i belongs to item kPromptDetailItem + i, so these items must stay consecutive in
    // the database.
    for (int i = 0; details && i < kPromptDetailBytes && result == 0; ++i)
        result = SetReadValue(kPromptDetailItem + i, details[i]);
    if (result < 0 || (IsEarlyMask(productType, mask) && ItemInDatabase(kPromptsVariantItem) &&
                       (result = CorrectPromptsVariant()) < 0))
        return result;
    // Runs from kAddressKindItem + 1 to + 4 and leaves kAddressKindItem itself as read. A kind of
    // 0 becomes 4; 1 to 3 are kept.
    for (int item = kAddressKindItem + 1; item <= kAddressKindItem + 4; ++item) // the kinds of RIC 1 to 4
        if (ItemInDatabase(item) && ItemWord(item, READ_ONLY_DATA_SET) == 0 &&
            (result = SetReadValue(item, kLevelForZero)) < 0)
            return result;
    return 0;
}

int WritePagerData(int showStatus, int writeAll)
{
    int result;
    if (showStatus && (result = ShowStatusMessage(MSG_PROGRAMMING, 0)) < 0)
        return result;
    // Packing replaces EEPROMMap with the image to be written, and VerifyWrittenPagerData relies
    // on finding it there.
    if ((result = EnterProgrammingMode()) < 0 || (result = PackEEPROMImage()) < 0)
        return result;
    return WriteEEPROMImage(showStatus, writeAll);
}

int VerifyWrittenPagerData(int showStatus, int allRows, int* mismatchItem)
{
    uint8_t written[kEEPROMBytes];
    // The verification reads the pager into EEPROMMap, so the image written has to be copied
    // first. Any other use of EEPROMMap since the write would make the comparison meaningless.
    std::memcpy(written, EEPROMMap, sizeof written);
    int result = VerifyPagerData(showStatus, allRows, mismatchItem);
    // Catches bytes that belong to no item, and items left out of the comparison, once the
    // compared items have agreed.
    if (result == 0 && !SamePagerRows(EEPROMMap, written)) {
        RecordExitCode(DATA_ITEM_MISMATCH);
        result = RESULT_VERIFY_DIFFERENCE;
    }
    // Covers both kinds of difference, in an item or in a row; a failed request is passed on
    // without adding doubt here.
    if (result == RESULT_VERIFY_DIFFERENCE)
        PutPagerInDoubt("the pager read back is not as written");
    return result;
}

// Replaces EEPROMMap and the read-only set with what the pager holds, and leaves the read-write
// set alone. It stops at the first item that differs, in database order. A failed read also leaves
// the mismatch item at -1.
int VerifyPagerData(int showStatus, int allRows, int* mismatchItem)
{
    *mismatchItem = -1;
    int result;
    if (showStatus && (result = ShowStatusMessage(MSG_VERIFYING, 0)) < 0)
        return result;
    if ((result = ReadEEPROMImage(showStatus, allRows ? EEPROM_VERIFYING_ALL : EEPROM_VERIFYING)) < 0 ||
        (result = UnpackEEPROMImage()) < 0)
        return result;
    for (int i = 0; i < DataItemDatabase.NoOfItems; ++i) {
        const DataItem& item = DataItemDatabase.Items[i];
        if (LeftOutOfVerification(item) || SameInBothSets(item))
            continue;
        *mismatchItem = item.ItemNumber;
        RecordExitCode(DATA_ITEM_MISMATCH);
        const char* name = "";
        GetDataItemName(item.ItemNumber, &name);
        Diagnose("item %d %s: the pager differs from the data", item.ItemNumber, name);
        return RESULT_VERIFY_DIFFERENCE;
    }
    return 0;
}

int RestartPager()
{
    uint8_t rows[kEEPROMBytes];
    // Works on a copy, so EEPROMMap keeps the rows without the flag bits, which is how the pager
    // must end.
    std::memcpy(rows, EEPROMMap, sizeof rows);
    RowByte testMode{};
    int result = SetFlagBit(kTestModeItem, rows, &testMode);
    // From here on item 105's bit is set in the pager, so a failure in the rest of the sequence
    // may leave it behind and has to put the pager in doubt.
    if (result < 0 || (result = RestartWithTestModeSet(rows, &testMode)) >= 0)
        return result;
    PutPagerInDoubt("the reset sequence was cut off with a flag bit set");
    return result;
}
