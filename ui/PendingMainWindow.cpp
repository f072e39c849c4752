// Placeholders until the main window exists.
#include "core/MessageFormat.h"
#include "core/Program.h"
#include "core/ResultCodes.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "ui/Interface.h"
#include "ui/StatusLine.h"

// Stands in for the main window: nothing is drawn, and start-up and the file-read report return
// fixed results. ReportPagerReadStatus still does its work short of the screen, picking a message
// from two data items and copying its text to StatusLineBuffer.
int InitialiseUserInterface() { return RESULT_UI_NOT_STARTED; }

char StatusLineBuffer[kStatusLineBufferSize];

int ClearStatus() { return 0; }

int DisplayStatus(const char*) { return OperatingMode == COMMAND_MODE ? RESULT_NOT_IN_COMMAND_MODE : 0; }

int ReportPagerReadStatus()
{
    constexpr int kTestModeMessage = 115, kReadMessage = 124;
    constexpr int kTestModeItem = 105, kFactoryTestItem = 183;
    // The results of the two reads are not checked; an item left unwritten stays 0 and counts as
    // not 1.
    uint32_t testMode = 0, factoryTest = 0;
    GetDataItemWord(kTestModeItem, READ_ONLY_DATA_SET, &testMode);
    GetDataItemWord(kFactoryTestItem, READ_ONLY_DATA_SET, &factoryTest);
    const char* text;
    int result = GetTextString((testMode & 0xFFFF) == 1 || (factoryTest & 0xFFFF) == 1 ? kTestModeMessage : kReadMessage, &text);
    if (result < 0)
        return result;
    CopyText(StatusLineBuffer, text);
    result = ClearStatus();
    return result < 0 ? result : DisplayStatus(StatusLineBuffer);
}
int ReportFileReadStatus() { return RESULT_NOT_IN_COMMAND_MODE; }
