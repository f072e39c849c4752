/*
 * Common ground of the section readers: little-endian reads from the database file, failure
 * handling, table allocation and the release of all tables. The typed reads go through ReadBlock
 * and leave the caller's value unchanged on a short read. SectionFailure hands a result back to
 * the reader, while DatabaseOutOfMemory ends the program through the exit hook.
 * ReleaseDatabaseTables returns the tables to their empty state.
 */
#include "database/DatabaseReading.h"

#include <cstring>

#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/FileAccess.h"
#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/bios/Console.h"
#include "platform/dos/DosMemory.h"

bool ReadBlock(dos::FILE* file, void* buffer, size_t size)
{
    // With an element size of 1 the return value counts bytes, so a partial read is seen as a
    // failure. An empty block succeeds without touching the file.
    return size == 0 || freadAlias(buffer, 1, size, file) == size;
}

// The low byte comes first: 34h 12h gives 1234h.
uint16_t WordAt(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

uint32_t LongAt(const uint8_t* bytes)
{
    // Each byte is widened before the shift, as a top byte of 80h or more would otherwise be
    // shifted into the sign bit of an int.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool ReadByte(dos::FILE* file, unsigned* value)
{
    uint8_t byte;
    if (!ReadBlock(file, &byte, 1))
        return false;
    *value = byte;
    return true;
}

bool ReadSignedByte(dos::FILE* file, int* value)
{
    // The signed type makes FFh arrive as -1.
    int8_t byte;
    if (!ReadBlock(file, &byte, 1))
        return false;
    *value = byte;
    return true;
}

bool ReadWord(dos::FILE* file, unsigned* value)
{
    uint8_t bytes[2];
    if (!ReadBlock(file, bytes, sizeof bytes))
        return false;
    *value = WordAt(bytes);
    return true;
}

bool ReadLong(dos::FILE* file, uint32_t* value)
{
    uint8_t bytes[4];
    if (!ReadBlock(file, bytes, sizeof bytes))
        return false;
    *value = LongAt(bytes);
    return true;
}

int SectionFailure(dos::FILE* file, int result, bool closeFile)
{
    RecordExitCode(FILE_IO_ERROR);
    // When closeFile is false the file stays open and closing it is left to the caller.
    if (closeFile)
        fcloseAlias(file);
    return result;
}

void DatabaseOutOfMemory(dos::FILE* file, int recordedCode, int status)
{
    PrintDatabaseMessage(MSG_DATABASE_OUT_OF_MEMORY);
    RecordExitCode(recordedCode);
    Diagnose("%s%s: no memory left to load it", DatabaseFileDirectory, DatabaseFile);
    fcloseAlias(file);
    // A negative status means that the program ends with the current DOSReturnCode instead.
    Hooks.ExitProgrammer(status < 0 ? DOSReturnCode : status);
}

void* AllocateTable(dos::FILE* file, size_t count, size_t size)
{
    if (count == 0)
        return nullptr;
    void* block = dos::farmalloc(count * size);
    // This call must not return, as the null block would reach the memset below.
    if (!block)
        DatabaseOutOfMemory(file, INTERNAL_FAILURE);
    // Zeroed so that pointers inside the records start as null, and a release after a partial load
    // frees only what was allocated.
    std::memset(block, 0, count * size);
    return block;
}

void PrintDatabaseMessage(int number)
{
    // In command mode nothing is written to the screen.
    if (OperatingMode == COMMAND_MODE)
        return;
    const char* text;
    GetTextString(number, &text);
    char line[kAlertTextSize];
    FormatText(line, text);
    bios::cputs(line);
}

namespace {
void ReleaseCodeMaps(SVCPOCMap* maps, int count)
{
    // The rows are freed before the memset wipes the pointers to them.
    for (int i = 0; i < count; ++i)
        dos::farfree(maps[i].DataItemValues);
    std::memset(maps, 0, sizeof(SVCPOCMap) * count);
}
} // namespace

// Inner blocks go before the arrays that hold their pointers, and each table is then cleared, so a
// second call finds nothing left to free.
void ReleaseDatabaseTables()
{
    dos::farfree(ConfigurableText);
    dos::farfree(TextMessageDatabase.Descriptors);
    ConfigurableText = nullptr;
    TextMessageDatabase = {};

    for (int i = 0; i < DataItemDatabase.NoOfItems; ++i)
        dos::farfree(DataItemDatabase.Items[i].EnumValues);
    dos::farfree(DataItemDatabase.Items);
    DataItemDatabase = {};
    for (int& entry : DataItemLookupTable)
        entry = -1;
    TotalDataSet = 0;

    ReleaseCodeMaps(SVCMapDatabase, kSVCDigitCount);
    ReleaseCodeMaps(POCMapDatabase, kPOCDigitCount);

    dos::farfree(ScreenPageDatabase.Pages);
    ScreenPageDatabase = {};
    std::memset(ProductTypeDatabase, 0, sizeof ProductTypeDatabase);

    for (ProductDefaultValues* defaults : DefaultValueDatabase.ProductDefaults) {
        // The inner pointer can be read only when the product has a defaults record.
        if (defaults)
            dos::farfree(defaults->DefaultValues);
        dos::farfree(defaults);
    }
    dos::farfree(DefaultValueDatabase.DefaultItems);
    DefaultValueDatabase = {};

    dos::farfree(POCMaskDatabase.Masks);
    POCMaskDatabase = {};
    dos::farfree(PromptsDatabase.Prompts);
    PromptsDatabase = {};
    ProgramMasks = {};
}
