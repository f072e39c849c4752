// The status line: row 0 of the main window, the label at column 26 and the
// status text after it.
#include "ui/StatusLine.h"

#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/kit/Window.h"
#include "ui/Interface.h"

char StatusStr[kLineTextSize];
// Shifts the column where the text is both written and erased, so the two stay aligned.
int StatusLength = 0;
int StatusCleared = 1;

namespace {

// Clears the main window and shows the message on the status line.
int ShowOnClearedWindow(int message)
{
    const char* text;
    int result = GetTextString(message, &text);
    if (result < 0)
        return result;
    CopyText(StatusLineBuffer, text);
    // Clearing the window does not touch StatusCleared; ClearStatus brings the flag up to date
    // before the new text is written.
    if ((result = KitResult(kit::vclear(MainWindow))) < 0 || (result = ClearStatus()) < 0)
        return result;
    return DisplayStatus(StatusLineBuffer);
}

// A failed read counts as no, so it leads to the ordinary message rather than an error.
bool ItemIsOne(int item)
{
    uint32_t value = 0;
    return GetDataItemWord(item, READ_ONLY_DATA_SET, &value) >= 0 && (value & 0xFFFF) == 1;
}

} // namespace

int ClearStatus()
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    if (StatusCleared)
        return 0;
    // Erases from the text column to the end of the row, which leaves the label in place.
    int result = KitResult(kit::veraeol(MainWindow, 0, kStatusColumn + StatusLength));
    if (result < 0)
        return result;
    // Set only after a successful erase, so a failed one is tried again on the next call.
    StatusCleared = 1;
    return 0;
}

int DisplayStatus(const char* text)
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    // Overwrites only as many columns as the text has; without a ClearStatus first, the tail of a
    // longer text would remain.
    int result = KitResult(kit::vputsat(MainWindow, 0, kStatusColumn + StatusLength, text));
    if (result < 0)
        return result;
    StatusCleared = 0;
    return 0;
}

int ReportPagerReadStatus()
{
    return ShowOnClearedWindow(ItemIsOne(kTestModeItem) || ItemIsOne(kFactoryTestItem) ? MSG_PAGER_READ_TEST_MODE
                                                                                       : MSG_PAGER_READ);
}

int ReportFileReadStatus() { return ShowOnClearedWindow(MSG_DATA_FILE_READ); }
