/*
 * Holds the last checks on a data set before it is accepted, and the error reports they share.
 * ValidateDataSet runs the product rules first and then compares the POC with the forbidden masks,
 * where a match is the failure. ReportItemError, used by the range checks as well, builds its
 * message from a template and an item name or a given text.
 */
#include "dataset/Validation.h"

#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"

namespace {

constexpr int kMaskGroup = 5;

// "AAAAA.BBBBB.CCCCC.DDDDD.EEEEE"
void FormatMask(const char* mask, char (&text)[kPOCMaskSize + kPOCMaskSize / kMaskGroup])
{
    // A mask of 25 characters gets 4 points and a terminator, 30 in all, which is the array size
    // 25 + 25 / 5.
    int out = 0;
    for (int i = 0; i < kPOCMaskSize; ++i) {
        if (i > 0 && i % kMaskGroup == 0)
            text[out++] = '.';
        text[out++] = mask[i];
    }
    text[out] = '\0';
}

} // namespace

int RefuseUndefinedProductType(int productType)
{
    const char* name;
    if (GetProductTypeString(productType, &name) == 0)
        return RESULT_OK;
    const char* text;
    GetTextString(MSG_PRODUCT_TYPE_NOT_DEFINED, &text);
    FormatText(AlertText, text, {static_cast<unsigned>(productType)});
    // Reported with DOSReturnCode as it stands after the failed lookup, not with a code chosen
    // here.
    ReportErrorString(AlertText, DOSReturnCode);
    return RESULT_REPORTED;
}

int ValidateDataSet(int dataSet)
{
    // The development group skips both the rules and the masks.
    if (UserGroup == DEVELOPMENT)
        return RESULT_OK;
    if (CheckProductRules(dataSet) == 0) {
        ReportError(MSG_VALIDATION_FAILED, ILLEGAL_DATA_ITEM);
        return RESULT_VALIDATION_FAILED;
    }
    bool matched = false;
    // Stops at the first mask that matches, so one forbidden pattern is reported at most.
    for (unsigned i = 0; i < POCMaskDatabase.NoOfMasks && !matched; ++i) {
        // The masks lie end to end without terminators: mask 2 starts at offset 50.
        const char* mask = POCMaskDatabase.Masks + static_cast<size_t>(i) * kPOCMaskSize;
        if (POCMatchesMask(mask, dataSet) == 0) {
            char text[kPOCMaskSize + kPOCMaskSize / kMaskGroup];
            FormatMask(mask, text);
            ReportItemError(MSG_FORBIDDEN_POC_PATTERN, kPOCItem, SVC_OR_POC_VALIDATION_FAILURE, text);
            matched = true;
        }
        Hooks.Keepalive(0);
    }
    if (matched) {
        ReportError(MSG_VALIDATION_FAILED, SVC_OR_POC_VALIDATION_FAILURE);
        return RESULT_VALIDATION_FAILED;
    }
    return RESULT_OK;
}

int POCMatchesMask(const char* mask, int dataSet)
{
    char code[kPOCDigitCount + 1];
    const int result = ReadCodeString(kPOCItem, dataSet, code);
    if (result < 0)
        return result;
    for (int i = 0; i < kPOCDigitCount; ++i) {
        // kPOCMaskAnyCharacter in the mask accepts whatever the code holds at that position.
        if (mask[i] != kPOCMaskAnyCharacter && mask[i] != code[i])
            return 1;
    }
    return 0;
}

void ReportItemError(int message, int item, int exitCode, const char* text)
{
    const char* name = nullptr;
    const char* format = nullptr;
    if (GetDataItemName(item, &name) < 0 || GetTextString(message, &format) < 0) {
        ReportError(MSG_DRIVE_NOT_READY, INTERNAL_FAILURE);
        return;
    }
    char buffer[kItemErrorTextSize];
    // A given text takes the place of the item name, as the forbidden mask does in
    // ValidateDataSet.
    FormatText(buffer, format, {text ? text : name});
    ReportErrorString(buffer, exitCode);
}
