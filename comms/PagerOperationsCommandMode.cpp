// The pager commands in command mode: from and to the data files named in the
// configuration file, the outcome left in the exit code.
#include "comms/PagerOperations.h"

#include <cstdint>

#include "comms/EEPROMImage.h"
#include "comms/Link.h"
#include "comms/PromptProgramming.h"
#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/DataSet.h"
#include "dataset/FixedItems.h"
#include "dataset/Validation.h"

namespace {

// The two parts are joined with nothing between them, so DataFileDirectory has to end in its own
// separator.
void DataFilePath(char (&path)[kFilePathSize], const char* name)
{
    FormatText(path, "%s%s", {DataFileDirectory, name});
}

int ReadInputFile()
{
    char path[kFilePathSize];
    DataFilePath(path, InDataFilename);
    return Hooks.ReadASCIIDataFile(READ_WRITE_DATA_SET, path);
}

// The pager's mask number, and its build id into the read-write set.
int TakeMaskNumber()
{
    // buildId is taken after the mask number has proved not negative, so a failed read's result is
    // not stored as the pager's id.
    maskNum = GetPagerMaskNumber();
    if (maskNum < 0)
        return maskNum;
    const uint16_t id = uint16_t(buildId);
    return SetDataItemValue(kBuildIdItem, READ_WRITE_DATA_SET, &id, 1);
}

int ProgramPromptDetailsIfSupported()
{
    // An unsupported product gives 0, not an error, so that the caller's chain of steps goes on to
    // the release.
    if (!ItemInDatabase(kPromptDetailItem) || !SupportedProduct(kPromptDetailItem, READ_WRITE_DATA_SET))
        return 0;
    return ProgramPromptDetails(ProgressWanted());
}

} // namespace

// Fills the read-only set from the pager and writes it to the output file. The data file is
// written only after the whole read has succeeded.
int ReadPagerCommandMode()
{
    SetKeepalive(0);
    WaitLineIdle();
    InitialiseDataSet(READ_ONLY_DATA_SET, CurrentProductType);
    int result = ReadPagerData(ProgressWanted());
    if (result < 0)
        return result;
    char path[kFilePathSize];
    DataFilePath(path, OutDataFilename);
    return Hooks.WriteASCIIDataFile(READ_ONLY_DATA_SET, path);
}

// Runs as one chain in which the first negative result ends the command. The file is read, given
// the pager's build id and checked before the first write, so bad data leaves the pager's rows
// alone. The prompt details follow the restart, and the release comes last.
int ProgramPagerCommandMode(int withPrompts)
{
    SetKeepalive(0);
    WaitLineIdle();
    int result;
    int mismatch = -1;
    if ((result = ReadInputFile()) < 0 || (result = TakeMaskNumber()) < 0 ||
        (result = RangeCheckAll(READ_WRITE_DATA_SET, 0)) < 0 || (result = ValidateDataSet(READ_WRITE_DATA_SET)) < 0 ||
        (result = WritePagerData(ProgressWanted(), 0)) < 0 ||
        (result = VerifyWrittenPagerData(ProgressWanted(), 0, &mismatch)) < 0 ||
        (withPrompts && (result = ProgramPrompts(ProgressWanted())) < 0) || (result = RestartPager()) < 0 ||
        (result = ProgramPromptDetailsIfSupported()) < 0 || (result = SendReleaseRequest()) < 0)
        return result;
    // Logging waits for the release, so the log is not written for a pager whose programming
    // failed; a failure to log still fails the command.
    result = Hooks.LogData();
    return result < 0 ? result : 0;
}

int VerifyPagerCommandMode()
{
    // Both sets start fresh: the file fills the read-write set and the pager's image the read-only
    // set, and the verification compares the two.
    InitialiseDataSet(READ_ONLY_DATA_SET, CurrentProductType);
    InitialiseDataSet(READ_WRITE_DATA_SET, CurrentProductType);
    int result;
    int mismatch = -1;
    // The rows the file packs into: a row read as they hold it needs no second read.
    if ((result = ReadInputFile()) < 0 || (result = PackExpectedImage()) < 0 || (result = EnterProgrammingMode()) < 0 ||
        (result = VerifyPagerData(0, 0, &mismatch)) < 0)
        return result;
    return SendReleaseRequest();
}

int ResetPagerCommandMode()
{
    int result;
    // The read does more than fetch the rows: it also writes the output data file, so a reset
    // leaves that file behind.
    if ((result = ReadPagerCommandMode()) < 0)
        return result;
    // Must come before the prompt details, because their support is judged by the read-write set.
    if ((result = CloneDataSet()) < 0)
        return result;
    // The mask number is worked out from the build id just read, without asking the pager again.
    buildId = ItemWord(kBuildIdItem, READ_ONLY_DATA_SET);
    maskNum = ConvertBuildidToMaskNum(CurrentProductType, buildId);
    // RestartPager takes EEPROMMap as the pager's present rows, so nothing may pack another image
    // between the read and this call.
    if ((result = RestartPager()) < 0 || (result = ProgramPromptDetailsIfSupported()) < 0)
        return result;
    return SendReleaseRequest();
}
