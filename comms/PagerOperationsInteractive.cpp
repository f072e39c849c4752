// The pager commands in interactive mode: progress on the status line, every
// failure reported to the operator with the keepalive switched on first.
#include "comms/PagerOperations.h"

#include <cstdint>

#include "comms/Hardware.h"
#include "comms/Link.h"
#include "comms/PromptProgramming.h"
#include "comms/SerialPort.h"
#include "core/Configuration.h"
#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/DataSet.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"

namespace {

// Cleared in the data before a type 31 pager is programmed by POS or SERVICING, so that these
// flags are not carried over from the data set.
constexpr int kProgrammedZeroItems[] = {kTestModeItem, kResetFlagItem, kFactoryTestItem, kFactoryLockItem};

// The keepalive goes off before the wait; left on, it could start new traffic just as the line
// falls idle.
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
    // The keepalive runs while the operator reads and answers, and StopTalking ends it again
    // before programming goes on.
    SetKeepalive(1);
    if (UserGroup == DEVELOPMENT || UserGroup == MANUFACTURING || productType == kManufacturingOnlyType) {
        // Only the answer 1 goes on; any other answer, or a missing text, ends the command.
        if (WarnAboutProductType(MSG_PROGRAM_OTHER_TYPE, productType, 1) != 1)
            return RESULT_REPORTED;
        StopTalking();
        return 0;
    }
    WarnAboutProductType(MSG_CANNOT_PROGRAM_TYPE, productType, 0);
    Hooks.ClearStatus();
    return RESULT_REPORTED;
}

// The values POS and SERVICING do not set themselves: a type 31 pager's
// identity and flags, and the clock correction of the pager in the station.
int TakeValuesFromPager(int productType)
{
    if (productType == kManufacturingOnlyType) {
        // buildId is the id that GetPagerMaskNumber has just read in ProgramPagerInteractive, so
        // that call must come first.
        const uint16_t id = uint16_t(buildId), zero = 0;
        SetDataItemValue(kBuildIdItem, READ_WRITE_DATA_SET, &id, 1);
        for (int item : kProgrammedZeroItems)
            if (ItemInDatabase(item))
                SetDataItemValue(item, READ_WRITE_DATA_SET, &zero, 1);
    }
    // With CCFDataCloned at 0 the data set's own clock correction is programmed. Once it is set,
    // the value comes from the pager in the station, so that one pager's correction is not written
    // into the next.
    if (!CCFDataCloned)
        return 0;
    const int result = ShowStatusMessage(MSG_CLOCK_CORRECTION_KEPT);
    if (result < 0)
        return result;
    int correction = 0;
    // The failure is reported here, and the caller returns the result without a second message.
    if (ReadPagerClockCorrection(&correction) < 0)
        return ReportPagerFailure(MSG_PAGER_READ_FAILED);
    const int16_t value = int16_t(correction);
    SetDataItemValue(kClockCorrectionItem, READ_WRITE_DATA_SET, &value, 1);
    return 0;
}

int ReportVerifyFailure(int mismatch)
{
    const char* format;
    // Starts empty, so that a failure is still reported when neither text can be found.
    char text[kAlertTextSize] = "";
    const char* name;
    // A mismatch of -1 means a failed read or a difference outside the items, and gets the general
    // text; an item number gets the text that names the item.
    if (mismatch >= 0 && GetDataItemName(mismatch, &name) == 0 &&
        GetTextString(MSG_VERIFICATION_FAILED_AT, &format) == 0)
        FormatText(text, format, {name});
    else if (GetTextString(MSG_VERIFICATION_FAILED, &format) == 0)
        CopyText(text, format);
    return ReportPagerFailureText(text);
}

int ReportPromptsFailure(int result)
{
    // Three results have messages of their own; other failures, such as a failed request, share
    // the general one.
    const int message = result == RESULT_NO_PROMPTS_RECORD     ? MSG_NO_PROMPTS
                        : result == RESULT_VERIFY_DIFFERENCE   ? MSG_VERIFICATION_FAILED
                        : result == RESULT_DATABASE_NOT_OPENED ? MSG_PROMPTS_DATABASE_NOT_OPENED
                                                               : MSG_PROMPTS_FAILED;
    return ReportPagerFailure(message);
}

} // namespace

int ReadPagerInteractive()
{
    InitialiseDataSet(READ_ONLY_DATA_SET, CurrentProductType);
    StopTalking();
    if (ReadPagerData(1) < 0)
        return ReportPagerFailure(MSG_PAGER_READ_FAILED);
    // The current set changes only after a complete read, so a failed one leaves the operator with
    // the set shown before.
    CurrentDataSet = READ_ONLY_DATA_SET;
    const int result = Hooks.ReportPagerReadStatus();
    return result < 0 ? result : 0;
}

// Refuses bad data before touching the line, then identifies the pager, writes, verifies, adds the
// prompt details and releases it. Failures on the line go through ReportPagerFailure, which
// switches the keepalive back on.
int ProgramPagerInteractive()
{
    if (RefuseUndefinedProductType(ItemWord(kProductTypeItem, READ_WRITE_DATA_SET)) < 0)
        return RESULT_REPORTED;
    if (RangeCheckAll(READ_WRITE_DATA_SET, 0) < 0) {
        ReportError(MSG_PRODUCT_CHECK_FAILED, DOSReturnCode); // the values' fault, not the line's
        return RESULT_REPORTED;
    }
    if (ValidateDataSet(READ_WRITE_DATA_SET) < 0)
        return RESULT_REPORTED;
    StopTalking();
    int result = ShowStatusMessage(MSG_CHECKING_PAGER);
    if (result < 0)
        return result;
    if (EnterProgrammingMode() < 0)
        return ReportPagerFailure(MSG_PAGER_WRITE_FAILED);
    // Must precede the writing and verification, which depend on maskNum; it also refreshes
    // buildId for TakeValuesFromPager.
    maskNum = GetPagerMaskNumber();
    if (maskNum < 0)
        return ReportPagerFailure(MSG_PAGER_READ_FAILED);
    const int productType = ReadPagerProductType();
    // A refusal has already been shown by ConfirmOtherProduct, so nothing more is reported here.
    if (productType != CurrentProductType && ConfirmOtherProduct(productType) < 0)
        return RESULT_REPORTED;
    if ((UserGroup == POS || UserGroup == SERVICING) && (result = TakeValuesFromPager(productType)) < 0)
        return result;
    // A type 31 pager has all rows written and verified; for other types the image functions
    // choose the rows.
    const int writeAll = productType == kManufacturingOnlyType;
    if (WritePagerData(1, writeAll) < 0)
        return ReportPagerFailure(MSG_PAGER_WRITE_FAILED);
    int mismatch = -1;
    if (VerifyWrittenPagerData(1, writeAll, &mismatch) < 0)
        return ReportVerifyFailure(mismatch);
    if (SupportsPromptDetails(READ_WRITE_DATA_SET) && ProgramPromptDetails(1) < 0)
        return ReportPagerFailure(MSG_DETAILS_NOT_WRITTEN);
    if (SendReleaseRequest() < 0)
        return ReportPagerFailure(MSG_PAGER_RESTART_FAILED);
    // Programmed: the status line says so while the log is written (and
    // asks about it), in place of the last step's progress.
    result = ShowStatusMessage(MSG_PAGER_PROGRAMMED);
    // RESULT_REPORTED itself passes, as the operator has already been told; only lower results are
    // reported here. The pager is programmed either way.
    if (Hooks.LogData() < RESULT_REPORTED)
        return ReportPagerFailure(MSG_LOG_NOT_WRITTEN);
    // Set after complete success, so the next pager programmed by POS or SERVICING keeps its own
    // clock correction.
    CCFDataCloned = 1;
    return result < 0 ? result : 0;
}

int ResetPagerInteractive()
{
    InitialiseDataSet(READ_ONLY_DATA_SET, CurrentProductType);
    StopTalking();
    if (ReadPagerData(1) < 0)
        return ReportPagerFailure(MSG_PAGER_READ_FAILED);
    // The keepalive runs while the sets are cloned, which needs no request to the pager, and is
    // stopped again before the reset sequence.
    SetKeepalive(1);
    CloneDataSet();
    StopTalking();
    buildId = ItemWord(kBuildIdItem, READ_ONLY_DATA_SET);
    // RestartPager works from the rows just read, and the prompt details that follow use this mask
    // number, so it is derived before either.
    maskNum = ConvertBuildidToMaskNum(CurrentProductType, buildId);
    int result = ShowStatusMessage(MSG_RESETTING);
    if (result < 0)
        return result;
    if (RestartPager() < 0)
        return ReportPagerFailure(MSG_PAGER_RESTART_FAILED);
    if (SupportsPromptDetails(READ_WRITE_DATA_SET) && ProgramPromptDetails(1) < 0)
        return ReportPagerFailure(MSG_DETAILS_NOT_WRITTEN);
    // The sequence in RestartPager ends in programming mode, so the pager needs this further
    // release after the details.
    if (SendReleaseRequest() < 0)
        return ReportPagerFailure(MSG_PAGER_RESTART_FAILED);
    result = ShowStatusMessage(MSG_PAGER_RESET);
    return result < 0 ? result : 0;
}

namespace {

// A warning does not stop the port change; the operator sees the port's number counted from 1.
void WarnAboutPort(int message, int port)
{
    const char* text;
    if (GetTextString(message, &text) < 0)
        return;
    char warning[kAlertTextSize];
    FormatText(warning, text, {port + 1});
    AddLineFailure(warning);
    ReportWarningString(warning, 0);
}

} // namespace

int ChangeCOMPort()
{
    const int port = Hooks.SelectCOMPort();
    if (port < 0)
        return port;
    SetKeepalive(0);
    ReleaseSerialPortHandler();
    ForgetLateReplies();
    // The choice stands even if the port then fails to open, so the operator can connect the
    // interface later without choosing again.
    ComPort = port;
    if (InitialiseSerialPort(port) != 0)
        WarnAboutPort(MSG_PORT_NOT_OPENED, port);
    else if (LookForOpticalInterface(port) != 0)
        WarnAboutPort(MSG_NO_INTERFACE_ON_PORT, port);
    // The file is updated after the tests whatever they found, and a failure to write it is the
    // one error returned once a port has been chosen.
    const int result = UpdatePortInConfigFile(ComPort);
    return result < 0 ? result : 0;
}

// Programs the prompt texts alone, with no range check, row write or reset. The product type in
// the data set must be defined and the pager's mask number known before ProgramPrompts runs.
int ProgramPromptsInteractive()
{
    if (RefuseUndefinedProductType(ItemWord(kProductTypeItem, READ_WRITE_DATA_SET)) < 0)
        return RESULT_REPORTED;
    int result = ShowStatusMessage(MSG_CHECKING_PAGER);
    if (result < 0)
        return result;
    maskNum = GetPagerMaskNumber();
    if (maskNum < 0)
        return ReportPagerFailure(MSG_PAGER_READ_FAILED);
    const int productType = ReadPagerProductType();
    if (productType != CurrentProductType) {
        SetKeepalive(1);
        // Here a pager of another type may be accepted by any user group, but only with the answer
        // 1.
        if (WarnAboutProductType(MSG_CANNOT_PROGRAM_TYPE, productType, 1) != 1)
            return RESULT_REPORTED;
    }
    result = ProgramPrompts(1);
    if (result < 0)
        return ReportPromptsFailure(result);
    result = ShowStatusMessage(MSG_PROMPTS_PROGRAMMED);
    return result < 0 ? result : 0;
}
