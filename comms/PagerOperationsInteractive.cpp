// The pager commands in interactive mode: progress on the status line, every
// failure reported to the operator with the keepalive switched on first.
#include "comms/PagerOperations.h"

#include <cstdint>

#include "comms/Link.h"
#include "comms/PromptProgramming.h"
#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/Station.h"
#include "core/Reporting.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/DataSet.h"
#include "dataset/Validation.h"

namespace {

constexpr int kProductCheckMessage = 102;
constexpr int kWriteFailedMessage = 103;
constexpr int kVerifyItemMessage = 104;
constexpr int kVerifyFailedMessage = 105;
constexpr int kDetailsFailedMessage = 106;
constexpr int kReadFailedMessage = 107;
constexpr int kReleaseFailedMessage = 108;
constexpr int kLogFailedMessage = 112;
constexpr int kResetMessage = 120;
constexpr int kProgrammedMessage = 125;
constexpr int kResetDoneMessage = 126;
constexpr int kCheckingMessage = 137;
constexpr int kMayProgramMessage = 152;
constexpr int kMayNotProgramMessage = 153;
constexpr int kClockKeptMessage = 154;

constexpr int kProgrammedZeroItems[] = {105, 166, 183, 165};

int Failed(int message)
{
    SetKeepalive(1);
    ReportError(message, DOSReturnCode);
    return RESULT_REPORTED;
}

int FailedWithText(const char* text)
{
    SetKeepalive(1);
    ReportErrorString(text, DOSReturnCode);
    return RESULT_REPORTED;
}

void StopTalking()
{
    SetKeepalive(0);
    WaitLineIdle();
}

bool SupportsPromptDetails(int dataSet)
{
    return ItemInDatabase(kPromptDetailItem) && SupportedProduct(kPromptDetailItem, dataSet);
}

// The pager is of another product type than the data set: 0 to go on, or -1.
int ConfirmOtherProduct(int productType)
{
    SetKeepalive(1);
    if (UserGroup == DEVELOPMENT || UserGroup == MANUFACTURING || productType == kManufacturingOnlyType) {
        if (WarnAboutProductType(kMayProgramMessage, productType, 1) != 1)
            return RESULT_REPORTED;
        StopTalking();
        return 0;
    }
    WarnAboutProductType(kMayNotProgramMessage, productType, 0);
    Hooks.ClearStatus();
    return RESULT_REPORTED;
}

// The values POS and SERVICING do not set themselves: a type 31 pager's
// identity and flags, and the clock correction of the pager in the station.
int TakeValuesFromPager(int productType)
{
    if (productType == kManufacturingOnlyType) {
        const uint16_t id = uint16_t(buildId), zero = 0;
        SetDataItemValue(kBuildIdItem, READ_WRITE_DATA_SET, &id, 1);
        for (int item : kProgrammedZeroItems)
            if (ItemInDatabase(item))
                SetDataItemValue(item, READ_WRITE_DATA_SET, &zero, 1);
    }
    if (!CCFDataCloned)
        return 0;
    const int result = ShowStatusMessage(kClockKeptMessage);
    if (result < 0)
        return result;
    int correction = 0;
    if (ReadPagerClockCorrection(&correction) < 0)
        return Failed(kReadFailedMessage);
    const int16_t value = int16_t(correction);
    SetDataItemValue(kClockCorrectionItem, READ_WRITE_DATA_SET, &value, 1);
    return 0;
}

int ReportVerifyFailure(int mismatch)
{
    const char* format;
    char text[kAlertTextSize] = "";
    const char* name;
    if (mismatch >= 0 && GetDataItemName(mismatch, &name) == 0 && GetTextString(kVerifyItemMessage, &format) == 0)
        FormatText(text, format, {name});
    else if (GetTextString(kVerifyFailedMessage, &format) == 0)
        CopyText(text, format);
    return FailedWithText(text);
}

} // namespace

int ReportPagerNotPutBack() { return Failed(kWriteFailedMessage); }

int ReadPagerInteractive()
{
    InitialiseDataSet(READ_ONLY_DATA_SET, CurrentProductType);
    StopTalking();
    if (ReadPagerData(1) < 0)
        return Failed(kReadFailedMessage);
    CurrentDataSet = READ_ONLY_DATA_SET;
    const int result = Hooks.ReportPagerReadStatus();
    return result < 0 ? result : 0;
}

int ProgramPagerInteractive()
{
    if (RangeCheckAll(READ_WRITE_DATA_SET, 0) < 0)
        return Failed(kProductCheckMessage);
    if (ValidateDataSet(READ_WRITE_DATA_SET) < 0)
        return RESULT_REPORTED;
    StopTalking();
    int result = ShowStatusMessage(kCheckingMessage);
    if (result < 0)
        return result;
    if (EnterProgrammingMode() < 0)
        return Failed(kWriteFailedMessage);
    maskNum = GetPagerMaskNumber();
    if (maskNum < 0)
        return Failed(kReadFailedMessage);
    const int productType = ReadPagerProductType();
    if (productType != CurrentProductType && ConfirmOtherProduct(productType) < 0)
        return RESULT_REPORTED;
    if ((UserGroup == POS || UserGroup == SERVICING) && (result = TakeValuesFromPager(productType)) < 0)
        return result;
    const int writeAll = productType == kManufacturingOnlyType;
    if (WritePagerData(1, writeAll) < 0)
        return Failed(kWriteFailedMessage);
    int mismatch = -1;
    if (VerifyWrittenPagerData(1, writeAll, &mismatch) < 0)
        return ReportVerifyFailure(mismatch);
    if (SupportsPromptDetails(READ_WRITE_DATA_SET) && ProgramPromptDetails(1) < 0)
        return Failed(kDetailsFailedMessage);
    if (SendReleaseRequest() < 0)
        return Failed(kReleaseFailedMessage);
    if (Hooks.LogData() < RESULT_REPORTED)
        return Failed(kLogFailedMessage);
    CCFDataCloned = 1;
    result = ShowStatusMessage(kProgrammedMessage);
    return result < 0 ? result : 0;
}

int ResetPagerInteractive()
{
    InitialiseDataSet(READ_ONLY_DATA_SET, CurrentProductType);
    StopTalking();
    if (ReadPagerData(1) < 0)
        return Failed(kReadFailedMessage);
    SetKeepalive(1);
    CloneDataSet();
    StopTalking();
    buildId = ItemWord(kBuildIdItem, READ_ONLY_DATA_SET);
    maskNum = ConvertBuildidToMaskNum(CurrentProductType, buildId);
    int result = ShowStatusMessage(kResetMessage);
    if (result < 0)
        return result;
    if (RestartPager() < 0)
        return Failed(kReleaseFailedMessage);
    if (SupportsPromptDetails(READ_WRITE_DATA_SET) && ProgramPromptDetails(1) < 0)
        return Failed(kDetailsFailedMessage);
    if (SendReleaseRequest() < 0)
        return Failed(kReleaseFailedMessage);
    result = ShowStatusMessage(kResetDoneMessage);
    return result < 0 ? result : 0;
}
