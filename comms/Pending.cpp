// Placeholders until the link and the pager operations exist.
#include "comms/PagerOperations.h"
#include "core/Program.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "database/Database.h"

// Fails for any argument, leaving an exit code behind as well as the result.
int PagerAccess(int)
{
    RecordExitCode(INTERNAL_FAILURE);
    return RESULT_UNKNOWN_COMMAND;
}

int ConvertBuildidToMaskNum(int productType, int buildId)
{
    // Stops at the first entry that fits, so table order matters; 0 means that none did.
    for (int i = 0; i < ProgramMasks.NoOfMasks && i < kMaxProgramMasks; ++i) {
        const ProgramMaskEntry& entry = ProgramMasks.Entries[i];
        if (entry.ProductType == productType && entry.LowestBuildId <= buildId)
            return entry.MaskNumber;
    }
    return 0;
}
