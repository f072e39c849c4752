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
#include "database/DatabaseReading.h"
#include "platform/bios/Console.h"
#include "platform/dos/DosMemory.h"
#include "platform/dos/FailureReason.h"

const char* DatabaseFile = "DATA.DB";

namespace {

void PrintLiteral(const char* text)
{
    if (OperatingMode != COMMAND_MODE)
        bios::cputs(text);
}

int Fail(dos::FILE* file, int exitCode, const char* text, int result)
{
    RecordExitCode(exitCode);
    PrintLiteral(text);
    int length = static_cast<int>(std::strlen(text));
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == ' '))
        --length;
    char path[kDirectorySize + kFilenameSize];
    FormatText(path, "%s%s", {DatabaseFileDirectory, DatabaseFile});
    // A file that did not open says the host's reason, or what the path names instead of a file.
    const char* kind = file ? nullptr : dos::SpecialFileKind(path);
    if (kind)
        Diagnose("%s: %.*s (it is %s, not a file)", path, length, text, kind);
    else if (!file && *dos::LastFailureReason())
        Diagnose("%s: %.*s: %s", path, length, text, dos::LastFailureReason());
    else
        Diagnose("%s: %.*s", path, length, text);
    if (file)
        fcloseAlias(file);
    return result;
}

constexpr const char* kReadFailure = "Error - Failure in reading database file\n";
constexpr const char* kReadFailureShort = "Error - Failure reading database file\n";
constexpr const char* kNoTextMemory = "Error - Unable to assign memory for text database\n";

// The text table: count, size, offsets and block. More texts than the
// pointers' block holds are refused like a missing count; an offset must lie
// inside the block; the block gets a terminator of its own so that every text
// ends.
int ReadTextTable(dos::FILE* file)
{
    unsigned count;
    if (!ReadWord(file, &count) || count > kMaxMessageCount)
        return Fail(file, FILE_IO_ERROR, kReadFailure, RESULT_DATABASE_NOT_READ);
    uint32_t sizeField;
    if (!ReadLong(file, &sizeField))
        return Fail(file, FILE_IO_ERROR, kReadFailureShort, RESULT_DATABASE_NOT_READ);
    const size_t size = sizeField & 0xFFFF;

    ConfigurableText = static_cast<char*>(dos::farmalloc(size + 1));
    if (!ConfigurableText)
        return Fail(file, INTERNAL_FAILURE, kNoTextMemory, RESULT_DATABASE_NOT_READ);
    ConfigurableText[size] = '\0';
    if (count > 0) {
        TextMessageDatabase.Descriptors = static_cast<char**>(dos::farmalloc(count * sizeof(char*)));
        if (!TextMessageDatabase.Descriptors)
            return Fail(file, INTERNAL_FAILURE, kNoTextMemory, RESULT_NO_MEMORY);
    }
    for (unsigned i = 0; i < count; ++i) {
        uint32_t offset;
        if (!ReadLong(file, &offset) || (offset & 0xFFFF) >= size)
            return Fail(file, FILE_IO_ERROR, kReadFailureShort, RESULT_DATABASE_NOT_READ);
        TextMessageDatabase.Descriptors[i] = ConfigurableText + (offset & 0xFFFF);
    }
    if (!ReadBlock(file, ConfigurableText, size))
        return Fail(file, FILE_IO_ERROR, "Error - Failure reading text data from database file\n",
                    RESULT_DATABASE_NOT_READ);
    TextMessageDatabase.NoOfStrings = static_cast<uint16_t>(count);
    TextMessageDatabase.MinStringRef = 0;
    TextMessageDatabase.MaxStringRef = static_cast<uint16_t>(count - 1);
    return RESULT_OK;
}

// closesOnFailure tells whether the reader has already closed the file when it returns a negative
// result. It must agree with the reader, or the file is closed twice or left open.
struct SectionReader {
    int (*read)(dos::FILE*);
    int message;
    bool closesOnFailure;
};

constexpr SectionReader kSections[] = {
    {DataItemData, MSG_ITEMS_DAMAGED, true},
    {ReadSVCMap, MSG_SVC_MAPS_DAMAGED, true},
    {ReadPOCMap, MSG_POC_MAPS_DAMAGED, true},
    {ReadScrPage, MSG_PAGES_DAMAGED, false},
    {ReadProdType, MSG_PRODUCT_TYPES_DAMAGED, true},
    {ReadDefValue, MSG_DEFAULTS_DAMAGED, true},
    {ReadPOCMask, MSG_POC_MASKS_DAMAGED, false},
    {ReadPrompts, MSG_PROMPTS_INDEX_DAMAGED, true},
    {ReadProgramMasks, MSG_PROMPTS_INDEX_DAMAGED, true},
};

} // namespace

int InitialiseDatabase()
{
    ReleaseDatabaseTables();
    char path[kDirectorySize + kFilenameSize];
    FormatText(path, "%s%s", {DatabaseFileDirectory, DatabaseFile});
    dos::ClearFailureReason();
    dos::FILE* file = fopenAlias(path, "rb");
    if (!file)
        return Fail(nullptr, DATABASE_FILE_NOT_FOUND, "Error - Failure in opening database file\n",
                    RESULT_DATABASE_NOT_OPENED);

    unsigned mark;
    if (!ReadByte(file, &mark) || mark != kDatabaseFileMark)
        return Fail(file, DATABASE_FILE_NOT_FOUND, "Error - Incorrect database file \n", RESULT_DATABASE_NOT_READ);
    unsigned version;
    if (!ReadByte(file, &version))
        return Fail(file, FILE_IO_ERROR, kReadFailure, RESULT_DATABASE_NOT_READ);
    if (version < kMinimumDatabaseVersion)
        return Fail(file, FILE_IO_ERROR, "Error - Incorrect version of database file supplied\n",
                    RESULT_DATABASE_NOT_READ);
    int result = ReadTextTable(file);
    if (result < 0)
        return result;

    Hooks.DisplayStartupScreen(static_cast<int>(version));
    bios::gotoxy(1, 1);

    for (const SectionReader& section : kSections) {
        result = section.read(file);
        if (result < 0) {
            PrintDatabaseMessage(section.message);
            RecordExitCode(FILE_IO_ERROR);
            if (!section.closesOnFailure)
                fcloseAlias(file);
            return RESULT_FILE_IO;
        }
    }
    fcloseAlias(file);
    return RESULT_OK;
}
