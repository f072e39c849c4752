#include "core/ResultCodes.h"
#include "database/Database.h"
#include "database/DatabaseReading.h"
#include "platform/dos/DosMemory.h"

POCMaskDatabaseTag POCMaskDatabase;
ProgramMasksTag ProgramMasks;

// More masks than one block holds are refused like a short read. Out of
// memory here records exit code 26 and ends the program with 100.
int ReadPOCMask(dos::FILE* file)
{
    unsigned count;
    if (!ReadWord(file, &count) || count > kMaxPOCMasks)
        return SectionFailure(file, RESULT_FILE_IO, false);
    if (count == 0)
        return RESULT_OK;
    POCMaskDatabase.Masks = static_cast<char*>(dos::farmalloc(count * kPOCMaskSize));
    if (!POCMaskDatabase.Masks)
        DatabaseOutOfMemory(file, FILE_IO_ERROR, INTERNAL_FAILURE);
    POCMaskDatabase.NoOfMasks = count;
    if (!ReadBlock(file, POCMaskDatabase.Masks, count * kPOCMaskSize))
        return SectionFailure(file, RESULT_FILE_IO, false);
    return RESULT_OK;
}

// A table of more than 20 entries is refused like a short read.
int ReadProgramMasks(dos::FILE* file)
{
    ProgramMasks.NoOfMasks = 0;
    unsigned count;
    if (!ReadWord(file, &count) || count > kMaxProgramMasks)
        return SectionFailure(file, RESULT_DATABASE_NOT_READ, true);
    for (unsigned i = 0; i < count; ++i) {
        uint8_t entry[kProgramMaskRecordSize];
        if (!ReadBlock(file, entry, sizeof entry))
            return SectionFailure(file, RESULT_DATABASE_NOT_READ, true);
        ProgramMasks.Entries[i] = {entry[0], entry[1], entry[2]};
    }
    // Set only after the last entry is read, so a failed read leaves the table with no masks.
    ProgramMasks.NoOfMasks = static_cast<int>(count);
    return RESULT_OK;
}

int ConvertBuildidToMaskNum(int productType, int buildId)
{
    const int8_t product = int8_t(productType), build = int8_t(buildId);
    for (int i = 0; i < ProgramMasks.NoOfMasks && i < kMaxProgramMasks; ++i) {
        const ProgramMaskEntry& entry = ProgramMasks.Entries[i];
        if (entry.ProductType == product && entry.LowestBuildId <= build)
            return int8_t(entry.MaskNumber);
    }
    return 0;
}
