// The SVC and POC fields: the code typed is taken digit by digit. A digit the
// user group may not change, a digit out of its range and a digit whose items
// cannot follow it keep their old character; the others are stored.
#include <cstring>

#include "core/MessageNumbers.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/Validation.h"
#include "ui/Dialogs.h"
#include "ui/FieldValidation.h"
#include "ui/PageFields.h"

namespace {

constexpr int kCodeBufferSize = 26;

struct CodeKind {
    int digits;
    int textLength; // the digits and their group separators
    int outOfRangeMessage;
    int protectedMessage;
};
constexpr CodeKind kSVCKind = {kSVCDigitCount, 21, MSG_SVC_DIGIT_OUT_OF_RANGE, MSG_SVC_DIGIT_PROTECTED};
constexpr CodeKind kPOCKind = {kPOCDigitCount, 29, MSG_POC_DIGIT_OUT_OF_RANGE, MSG_POC_DIGIT_PROTECTED};

bool DigitProtected(int codeItem, int digit)
{
    const unsigned pseudoItem = CodeDigitMap(codeItem, digit).AssociatedPseudoEnumItem;
    return pseudoItem != 0 && GetDataItemProtection(READ_WRITE_DATA_SET, static_cast<int>(pseudoItem)) != kFullAccess;
}

// Checks digit i of the stored code and brings its items in line; false
// (reported) when the digit does not fit.
bool DigitAccepted(const EditFieldInfo& field, const CodeKind& kind, int digit)
{
    const int item = field.ItemNumber;
    const int result = RangeCheckDataItem(READ_WRITE_DATA_SET, item, digit, 0);
    if (result == RESULT_DIGIT_RANGE_ERRORS) {
        ReportCodeMessage(kind.outOfRangeMessage, {digit});
        return false;
    }
    if (result < 0) {
        DisplayItemRangeError(item, field.ItemType, digit);
        return false;
    }
    const int update = field.ItemType == SVC ? UpdateDataItemsFromSVC(READ_WRITE_DATA_SET, 0, digit)
                                             : UpdateDataItemsFromPOC(READ_WRITE_DATA_SET, 0, digit);
    if (update < 0) {
        ReportCodeMessage(kind.protectedMessage, {digit});
        return false;
    }
    return true;
}

} // namespace

int ValidateCodeField(kit::TRANSACTION t, const EditFieldInfo& field)
{
    const int item = field.ItemNumber;
    const CodeKind& kind = field.ItemType == SVC ? kSVCKind : kPOCKind;
    // The old code with blanks where the slot has no character, as the field shows it.
    char old[kCodeBufferSize] = {};
    GetDataItemValue(item, READ_WRITE_DATA_SET, old);
    for (int n = static_cast<int>(std::strlen(old)); n < kind.digits; ++n)
        old[n] = ' ';
    char code[kCodeBufferSize];
    CodeFromFieldText(field, old, kind.digits, kind.textLength, code);

    bool refused = false;
    for (int digit = 1; digit <= kind.digits; ++digit)
        if (code[digit - 1] != old[digit - 1] && DigitProtected(item, digit)) {
            ReportCodeMessage(kind.protectedMessage, {digit});
            refused = true;
        }
    if (refused) {
        RefreshPageFields(t, READ_WRITE_DATA_SET);
        return 0;
    }

    SetDataItemValue(item, READ_WRITE_DATA_SET, code, 0);
    bool failed = false;
    for (int digit = 1; digit <= kind.digits; ++digit) {
        if (DigitAccepted(field, kind, digit))
            continue;
        code[digit - 1] = old[digit - 1];
        SetDataItemValue(item, READ_WRITE_DATA_SET, code, 0);
        failed = true;
    }
    RefreshPageFields(t, READ_WRITE_DATA_SET);
    return failed ? 0 : 1;
}
