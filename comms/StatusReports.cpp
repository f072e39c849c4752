// Progress on the status line and failures reported, for every floor of the
// pager commands.
#include "comms/StatusReports.h"

#include "comms/Hardware.h"
#include "comms/Link.h"
#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"

// The keepalive is switched on even when the message text can't be fetched; that failure is not
// shown, but the caller still gets RESULT_REPORTED.
int ReportPagerFailure(int message)
{
    const char* text;
    if (GetTextString(message, &text) < 0) {
        SetKeepalive(1);
        return RESULT_REPORTED;
    }
    return ReportPagerFailureText(text);
}

int ReportPagerFailureText(const char* text)
{
    SetKeepalive(1);
    char error[kAlertTextSize];
    // AddLineFailure is given a writable copy, since text is const.
    CopyText(error, text);
    AddLineFailure(error);
    ReportErrorString(error, DOSReturnCode);
    return RESULT_REPORTED;
}

int WarnAboutProductType(int message, int productType, int confirm)
{
    const char* name;
    // The placeholder stands in for the unknown-type result alone, so the warning still appears
    // for a type outside the table.
    if (GetProductTypeString(productType, &name) == RESULT_UNKNOWN_PRODUCT_TYPE)
        name = "???????";
    const char* text;
    const int result = GetTextString(message, &text);
    if (result < 0)
        return result;
    char warning[kAlertTextSize];
    FormatText(warning, text, {name});
    return ReportWarningString(warning, confirm);
}

int ShowStatusText(const char* text, int percent)
{
    // A negative percent copies the text without formatting it; 0 is a real percentage and is
    // formatted.
    if (percent < 0)
        CopyText(StatusLineBuffer, text);
    else
        FormatText(StatusLineBuffer, text, {percent});
    if (OperatingMode == COMMAND_MODE) { // the progress line of diagnostics
        ShowProgress(StatusLineBuffer);
        return 0;
    }
    // Outside command mode the line is cleared before the new text is displayed; a negative result
    // from the clearing is returned and nothing is displayed.
    const int result = Hooks.ClearStatus();
    return result < 0 ? result : Hooks.DisplayStatus(StatusLineBuffer);
}

int ShowStatusMessage(int message, int percent)
{
    const char* text;
    // A failed lookup returns its own code and leaves StatusLineBuffer untouched.
    const int result = GetTextString(message, &text);
    return result < 0 ? result : ShowStatusText(text, percent);
}
