/*
 * Checks the items and code digits of a data set against their limits and, with correct set,
 * writes a replacement for a bad value. RangeCheckAll first walks the item database, leaving out
 * strings and the two codes, then walks the codes digit by digit. Both loops get their verdict
 * from RangeCheckDataItem and pass it to HandleResult, which decides whether the run goes on. One
 * CheckState gathers corrections and failures across both loops, and the final result is formed
 * from it. When a value tied to a code digit is corrected, the items behind that digit are
 * rewritten too, so that code and items agree.
 */
#include <initializer_list>

#include "core/Hooks.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/BodgeTable.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"

namespace {

// Accepted by RangeCheckDataItem for the serial number item whatever the item's limits are.
constexpr uint32_t kUnsetSerialNumber = 0xFFFFFFFF;

int Fail()
{
    RecordExitCode(RANGE_CHECK_FAILURE);
    return RESULT_OUT_OF_RANGE;
}

// Writes the replacement value when correcting, else fails.
int CorrectOrFail(int item, int dataSet, const void* replacement, int correct)
{
    // Without correct the data set is left untouched and the item counts as out of range.
    if (!correct)
        return Fail();
    // A successful write returns the warning and not RESULT_OK; HandleResult needs it to mark the
    // run as corrected and to bring related items in step.
    const int result = SetDataItemValue(item, dataSet, replacement, correct);
    return result < 0 ? result : WARNING_RANGE_CHECK_DIGITS;
}

// Whether the value is one of the first entries of the item's enumeration
// table that apply to the data set; a negative result when there is no table.
int InEnumTable(int item, int dataSet, unsigned value)
{
    const EnumValueTable* table = nullptr;
    const int count = GetEnumValues(item, &table, dataSet);
    if (count < 0)
        return count;
    // An empty table (count 0) skips the loop and gives 0, not known, which callers must keep
    // apart from the negative result.
    for (int i = 0; i < count; ++i) {
        if (table[i].Value == value)
            return 1;
    }
    return 0;
}

// Judges one character of a code, digit counted from 1. The force call decides first; only when it
// returns a positive result is the character looked up in the table of the digit's pseudo item.
int CheckCodeDigit(const DataItem& code, int dataSet, int digit, int correct)
{
    const int item = code.ItemNumber;
    const bool poc = code.ItemType == POC;
    if (digit < 1 || digit > (poc ? kPOCDigitCount : kSVCDigitCount)) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return RESULT_ITEM_NOT_IN_DATABASE;
    }
    char text[kPOCDigitCount + 1];
    int result = ReadCodeString(item, dataSet, text);
    if (result < 0)
        return result;
    // Taken before the force call, because the test below judges the character the set held at
    // that point. Digit 1 is text[0].
    const char before = text[digit - 1];
    result = poc ? ForcePOCDigitToZ(dataSet, digit) : ForceSVCDigitToZ(dataSet, digit);
    if (result < 0)
        return result;
    // Zero settles the digit without a table lookup. With correct on this is RESULT_OK, so the run
    // is not marked as corrected; with correct off a character other than kForcedDigit gives
    // RESULT_DIGIT_RANGE_ERRORS, which HandleResult does not pass over as it does
    // RESULT_OUT_OF_RANGE.
    if (result == 0) {
        if (before == kForcedDigit || correct)
            return RESULT_OK;
        RecordExitCode(RANGE_CHECK_FAILURE);
        return RESULT_DIGIT_RANGE_ERRORS;
    }
    const SVCPOCMap& map = CodeDigitMap(item, digit);
    // Keeps characters above 127 positive where char is signed: byte 0x80 becomes 128 and is
    // compared with the table as 128, not as a huge unsigned number.
    const unsigned char character = static_cast<unsigned char>(before);
    char replacement;
    // A digit without related items has no table to be judged by, so characters 32 to 127 pass and
    // others become a space.
    if (RelatedItemCount(map) == 0) {
        if (character >= 32 && character <= 127)
            return RESULT_OK;
        replacement = ' ';
    } else {
        const int pseudo = static_cast<int>(map.AssociatedPseudoEnumItem);
        const int known = InEnumTable(pseudo, dataSet, character);
        if (known < 0)
            return RESULT_ITEM_NOT_IN_DATABASE;
        if (known)
            return RESULT_OK;
        const DataItem* pseudoItem = pseudo >= 1 ? CheckedDataItem(pseudo) : nullptr;
        if (!pseudoItem) {
            RecordExitCode(ITEM_NOT_IN_DATABASE);
            return RESULT_ITEM_NOT_IN_DATABASE;
        }
        // The pseudo item's minimum is itself a character code: a minimum of 65 writes 'A'.
        // UpdateUnderlyingItems looks up its row by this same character.
        replacement = static_cast<char>(pseudoItem->Minimum);
    }
    if (!correct)
        return Fail();
    // Only this position changes; the rest of the string goes back as it was read above.
    text[digit - 1] = replacement;
    result = WriteCodeString(item, dataSet, text, correct);
    return result < 0 ? result : WARNING_RANGE_CHECK_DIGITS;
}

} // namespace

// Compares one item in the way its type asks for. The digit matters only for POC and SVC items, so
// other callers may pass 0. Types without a case, such as strings, pass unchecked.
int RangeCheckDataItem(int dataSet, int item, int digit, int correct)
{
    const DataItem* record = CheckedDataItem(item);
    if (!record)
        return RESULT_ITEM_NOT_IN_DATABASE;
    uint32_t value = 0;
    if (GetDataItemWord(item, dataSet, &value) < 0)
        return RESULT_ITEM_NOT_IN_DATABASE;
    switch (record->ItemType) {
    case UNSIGNED_INT:
    case HEXADECIMAL:
    // The two 16-bit types are judged by their low word alone: 0x00012345 is checked as 0x2345.
    case UNSIGNED_LONG: {
        if (record->ItemType != UNSIGNED_LONG)
            value &= 0xFFFF;
        // Can match only on a 32-bit item, since the mask above would have cut the value to
        // 0xFFFF.
        if (item == kSerialNumberItem && value == kUnsetSerialNumber)
            return RESULT_OK;
        if (value >= record->Minimum && value <= record->Maximum)
            return RESULT_OK;
        return CorrectOrFail(item, dataSet, &record->Minimum, correct);
    }
    // Value and limits are all read as signed 16-bit numbers. With a minimum of 0xFFF6 (-10) and a
    // maximum of 10, the value 0xFFFB (-5) passes; compared unsigned it would exceed the maximum.
    case SIGNED_INT: {
        const int16_t signedValue = static_cast<int16_t>(value);
        if (signedValue >= static_cast<int16_t>(record->Minimum) &&
            signedValue <= static_cast<int16_t>(record->Maximum))
            return RESULT_OK;
        return CorrectOrFail(item, dataSet, &record->Minimum, correct);
    }
    // Membership in the table decides here; the minimum serves only as the replacement value.
    case ENUMERATED: {
        const int known = InEnumTable(item, dataSet, value & 0xFFFF);
        if (known < 0)
            return known;
        return known ? RESULT_OK : CorrectOrFail(item, dataSet, &record->Minimum, correct);
    }
    case PSEUDO_ENUMERATED: {
        int type = 0;
        const int digitOfItem = FindPOCorSVCDigit(item, &type);
        // The item stands for a code digit, so the force rule comes before the table: zero settles
        // the item, and only a positive result leads on to the lookup.
        if (digitOfItem > 0) {
            const int forced = type == POC ? ForcePOCDigitToZ(dataSet, digitOfItem)
                                           : ForceSVCDigitToZ(dataSet, digitOfItem);
            if (forced < 0)
                return forced;
            if (forced == 0)
                return RESULT_OK;
            // The value was fetched before the force call, so it is read again for the table
            // check.
            GetDataItemWord(item, dataSet, &value);
        }
        const int known = InEnumTable(item, dataSet, value & 0xFF);
        if (known < 0)
            return known;
        // A masked copy, so that the value written is the same single byte the table check works
        // with.
        const uint32_t replacement = record->Minimum & 0xFF;
        return known ? RESULT_OK : CorrectOrFail(item, dataSet, &replacement, correct);
    }
    case POC:
    case SVC: return CheckCodeDigit(*record, dataSet, digit, correct);
    default: return RESULT_OK;
    }
}

namespace {

// Brings the items behind a corrected digit to the row of the character that
// the correction wrote.
int UpdateUnderlyingItems(int codeItem, int digit, const DataItem* pseudoItem, int dataSet)
{
    const SVCPOCMap& map = CodeDigitMap(codeItem, digit);
    // With no row for the character there is nothing to carry over, and the items stay as they
    // are.
    const ValueMap* row = DigitValueRow(map, static_cast<char>(pseudoItem->Minimum));
    if (!row)
        return RESULT_OK;
    // Item j takes column j of the row, so AssociatedDataItems and DataItemValue must list the
    // items in the same order.
    for (int j = 0; j < RelatedItemCount(map); ++j) {
        const int result = SetDataItemValue(static_cast<int>(map.AssociatedDataItems[j]), dataSet,
                                            &row->DataItemValue[j], 1);
        if (result < 0)
            return result;
    }
    return RESULT_OK;
}

// Lives for one RangeCheckAll run. If both flags end up set, corrected decides the result.
struct CheckState {
    bool corrected = false;
    bool failed = false;
};

// Handles one range check result; returns 0 to go on, or the result that
// ends RangeCheckAll. On a correction, updateItems (if given) brings the
// digit's items in step.
template <typename UpdateItems>
int HandleResult(int result, int reportedItem, CheckState& state, UpdateItems updateItems)
{
    switch (result) {
    case RESULT_OK: return RESULT_OK;
    // The result of the update is passed on, so a failed write to a related item ends the run.
    case WARNING_RANGE_CHECK_DIGITS: state.corrected = true; return updateItems();
    // Reported and noted, then 0 lets the loop go on, so one run can report several bad items.
    case RESULT_OUT_OF_RANGE:
        ReportItemError(MSG_OUT_OF_LIMITS, reportedItem, RANGE_CHECK_FAILURE, nullptr);
        state.failed = true;
        return RESULT_OK;
    case RESULT_ITEM_NOT_IN_DATABASE: RecordExitCode(ITEM_NOT_IN_DATABASE); return RESULT_ITEM_NOT_IN_DATABASE;
    default: return RESULT_REPORTED;
    }
}

int CheckCodeDigits(int codeItem, int dataSet, int correct, CheckState& state)
{
    const int digits = codeItem == kPOCItem ? kPOCDigitCount : kSVCDigitCount;
    for (int digit = 1; digit <= digits; ++digit) {
        const int result = RangeCheckDataItem(dataSet, codeItem, digit, correct);
        // Must come before HandleResult, which turns this result into RESULT_OK.
        if (result == RESULT_OUT_OF_RANGE)
            DiagnoseOutOfLimits(codeItem, dataSet, digit);
        const int handled = HandleResult(result, codeItem, state, [&] {
            const SVCPOCMap& map = CodeDigitMap(codeItem, digit);
            const int pseudo = static_cast<int>(map.AssociatedPseudoEnumItem);
            const DataItem* pseudoItem = pseudo >= 1 ? CheckedDataItem(pseudo) : nullptr;
            // A digit without related items was corrected to a space and has no items to bring in
            // step.
            if (RelatedItemCount(map) == 0 || !pseudoItem)
                return static_cast<int>(RESULT_OK);
            return UpdateUnderlyingItems(codeItem, digit, pseudoItem, dataSet);
        });
        if (handled < 0)
            return handled;
        Hooks.Keepalive(0);
    }
    return RESULT_OK;
}

} // namespace

// Refuses a digit outside 1 to kPOCDigitCount before it reaches the digit map. pseudoItem must not
// be null, as its minimum is read.
int UpdateUnderlyingPOCItems(int digit, const DataItem* pseudoItem, int dataSet)
{
    if (digit < 1 || digit > kPOCDigitCount)
        return RESULT_ITEM_NOT_IN_DATABASE;
    return UpdateUnderlyingItems(kPOCItem, digit, pseudoItem, dataSet);
}

int UpdateUnderlyingSVCItems(int digit, const DataItem* pseudoItem, int dataSet)
{
    if (digit < 1 || digit > kSVCDigitCount)
        return RESULT_ITEM_NOT_IN_DATABASE;
    return UpdateUnderlyingItems(kSVCItem, digit, pseudoItem, dataSet);
}

int RangeCheckAll(int dataSet, int correct)
{
    CheckState state;
    for (int i = 0; i < DataItemDatabase.NoOfItems; ++i) {
        const DataItem& record = DataItemDatabase.Items[i];
        // The codes need a digit number, so they are left to CheckCodeDigits below.
        if (record.ItemType == CHAR_STRING || record.ItemType == POC || record.ItemType == SVC)
            continue;
        Hooks.Keepalive(0);
        const int item = record.ItemNumber;
        const int result = RangeCheckDataItem(dataSet, item, 0, correct);
        if (result == RESULT_OUT_OF_RANGE)
            DiagnoseOutOfLimits(item, dataSet, 0);
        const int handled = HandleResult(result, item, state, [&] {
            int type = 0;
            const int digit = record.ItemType == PSEUDO_ENUMERATED ? FindPOCorSVCDigit(item, &type) : 0;
            if (digit == 0)
                return static_cast<int>(RESULT_OK);
            // The record is its own pseudo item here: its minimum is the character just written,
            // and it selects the row for the related items.
            return type == POC ? UpdateUnderlyingPOCItems(digit, &record, dataSet)
                               : UpdateUnderlyingSVCItems(digit, &record, dataSet);
        });
        if (handled < 0)
            return handled;
    }
    for (int codeItem : {kPOCItem, kSVCItem}) {
        const int result = CheckCodeDigits(codeItem, dataSet, correct, state);
        if (result < 0)
            return result;
    }
    // In command mode a corrected value still counts as a range failure. In other modes the
    // operator gets one warning for the whole run, however many values were changed.
    if (state.corrected) {
        if (OperatingMode == COMMAND_MODE) {
            RecordExitCode(RANGE_CHECK_FAILURE);
            return RESULT_OUT_OF_RANGE;
        }
        ReportWarning(MSG_VALUES_CORRECTED, 0);
        return WARNING_RANGE_CHECK;
    }
    return state.failed ? RESULT_OUT_OF_RANGE : RESULT_OK;
}
