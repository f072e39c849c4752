// Placeholders until the port driver, hardware set-up and pager operations exist.
#include "comms/Hardware.h"
#include "comms/Link.h"
#include "comms/PagerOperations.h"
#include "comms/SerialPort.h"
#include "core/Program.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "database/Database.h"

pc::InterruptHandler OldSerialPortHandler;

int ReleaseSerialPortHandler() { return 0; }

// No port is driven yet: the start-up goes on as with no optical interface.
int InitialiseHardware() { return 0; }

int PagerAccess(int)
{
    RecordExitCode(INTERNAL_FAILURE);
    return RESULT_UNKNOWN_COMMAND;
}

void PrintScreenTrap() { PrintScreenFlag = 1; }

// No link yet: no key and nothing sent.
int Keepalive(int) { return -1; }

int ConvertBuildidToMaskNum(int productType, int buildId)
{
    for (int i = 0; i < ProgramMasks.NoOfMasks && i < kMaxProgramMasks; ++i) {
        const ProgramMaskEntry& entry = ProgramMasks.Entries[i];
        if (entry.ProductType == productType && entry.LowestBuildId <= buildId)
            return entry.MaskNumber;
    }
    return 0;
}
