// The serial port choice: the fitted ports in a list field, Space stepping
// through them, Enter choosing.
#include <cstdint>

#include "comms/Hardware.h"
#include "core/Configuration.h"
#include "core/MessageNumbers.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/bios/KeyCodes.h"
#include "platform/kit/Form.h"
#include "platform/kit/KitErrors.h"
#include "ui/DialogWindow.h"
#include "ui/Interface.h"
#include "ui/PortDialog.h"

namespace {

constexpr int kPortRows = 1, kPortColumns = 14, kPortRow = 12, kPortColumn = 33, kFieldColumn = 4;

int BuildChoice(kit::TRANSACTION t, const char* const* ports, uint16_t* choice)
{
    int result = KitResult(kit::vdefenum(t, 0, 0, 0, nullptr, kFieldColumn, ports, choice));
    return result < 0 ? result : SetUpEntryField(t, COMPortKeyFilter);
}

} // namespace

int COMPortKeyFilter(kit::TRANSACTION, int key)
{
    if (key == KEY_ENTER)
        return kit::TransactionCompleteKey;
    return key == KEY_ESCAPE || key == KEY_SPACE || key == KEY_F1 ? key : -1;
}

int SelectCOMPort()
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    const char* title;
    if (GetTextString(MSG_SERIAL_PORT_TITLE, &title) != 0)
        return RESULT_UNKNOWN_MESSAGE;
    const char* ports[3] = {};
    int count = 0;
    if (SerialPortsFitted[0])
        ports[count++] = "COM1";
    if (SerialPortsFitted[1])
        ports[count++] = "COM2";
    uint16_t choice = count == 2 && ComPort == 1 ? 1 : 0;

    kit::WINDOWPTR w;
    kit::TRANSACTION t;
    int result = OpenEntryDialog(kPortRows, kPortColumns, COLOUR_PORT, title, kPortRow, kPortColumn, &w, &t);
    if (result >= 0)
        result = BuildChoice(t, ports, &choice);
    if (result >= 0) {
        const int read = kit::vread(t, w, 0);
        if (read == kit::KIT_ESCAPE)
            result = RESULT_REPORTED; // cancelled: the port and its line stay as they are
        else if (read < 0)
            result = KitResult(read);
        else if (count == 2)
            result = choice;
        else
            result = SerialPortsFitted[0] ? 0 : 1;
    }
    CloseEntryDialog(t, w);
    return result;
}
