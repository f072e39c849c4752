#include <cstdio>

#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/FileAccess.h"
#include "core/MessageFormat.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "database/Database.h"
#include "database/DatabaseReading.h"
#include "platform/dos/DosMemory.h"
#include "platform/dos/FailureReason.h"

PromptsDatabaseTag PromptsDatabase;
const char* PromptsDatabaseFile = "PROMPTS.DB";

namespace {

constexpr int kPromptsPathSize = 93;

int8_t SignedAt(const uint8_t* bytes) { return static_cast<int8_t>(*bytes); }

// The file order differs from the order of the structure: the product comes before the mask
// variant. The first four bytes are signed, so 0xFF is -1, while the words run from 0 to 65535.
PromptsInfo UnpackPrompt(const uint8_t* record)
{
    PromptsInfo info;
    info.PromptsVariant = SignedAt(record + 0);
    info.MessagesVariant = SignedAt(record + 1);
    info.Product = SignedAt(record + 2);
    info.MaskVariant = SignedAt(record + 3);
    info.IICAddress = WordAt(record + 4);
    info.EEPROMOffset = WordAt(record + 6);
    info.DataLength = WordAt(record + 8);
    info.DataIndex = LongAt(record + 10);
    return info;
}

// A null variant pointer leaves that key out of the comparison. The first match wins, so the file
// order matters: with lowest masks 5 and then 0 for a product, mask 7 takes the first record and
// mask 3 the second. In the reverse order the record for 0 would hide the other.
const PromptsInfo* FindPrompt(int product, int mask, const int* promptsVariant, const int* messagesVariant)
{
    for (int i = 0; i < PromptsDatabase.NoOfPrompts; ++i) {
        const PromptsInfo& info = PromptsDatabase.Prompts[i];
        if (info.Product == product && info.MaskVariant <= mask &&
            (!promptsVariant || info.PromptsVariant == *promptsVariant) &&
            (!messagesVariant || info.MessagesVariant == *messagesVariant))
            return &info;
    }
    RecordExitCode(NO_PROMPTS_INFO);
    return nullptr;
}

void StoreDetails(const PromptsInfo& info, int* vpIICAddress, int* vpEEPROMOffset, int* vpDataLength)
{
    *vpIICAddress = info.IICAddress;
    *vpEEPROMOffset = info.EEPROMOffset;
    *vpDataLength = info.DataLength;
}

} // namespace

// An empty index (count 0) is accepted: the database then has no prompts.
// More records than one block holds are refused like a short read.
int ReadPrompts(dos::FILE* file)
{
    PromptsDatabase.NoOfPrompts = 0;
    unsigned count;
    if (!ReadWord(file, &count) || count > kMaxPromptRecords)
        return SectionFailure(file, RESULT_DATABASE_NOT_READ, true);
    auto* block = AllocateRecords<uint8_t>(file, static_cast<size_t>(count) * kPromptsRecordSize);
    if (!ReadBlock(file, block, static_cast<size_t>(count) * kPromptsRecordSize)) {
        dos::farfree(block);
        return SectionFailure(file, RESULT_DATABASE_NOT_READ, true);
    }
    PromptsInfo* records = nullptr;
    if (count > 0) {
        records = static_cast<PromptsInfo*>(dos::farmalloc(count * sizeof(PromptsInfo)));
        if (!records) {
            dos::farfree(block);
            DatabaseOutOfMemory(file, INTERNAL_FAILURE);
        }
    }
    for (unsigned i = 0; i < count; ++i)
        records[i] = UnpackPrompt(block + i * kPromptsRecordSize);
    dos::farfree(block);
    PromptsDatabase.Prompts = records;
    PromptsDatabase.NoOfPrompts = static_cast<int>(count);
    return RESULT_OK;
}

int GetPromptDetails(int Product, int Mask, int* vpIICAddress, int* vpEEPROMOffset, int* vpDataLength)
{
    const PromptsInfo* info = FindPrompt(Product, Mask, nullptr, nullptr);
    if (!info)
        return RESULT_NO_PROMPTS_RECORD;
    StoreDetails(*info, vpIICAddress, vpEEPROMOffset, vpDataLength);
    return RESULT_OK;
}

int GetPromptsData(int Product, int PromptsVariant, int MessagesVariant, int Mask, int* vpIICAddress,
                   int* vpEEPROMOffset, uint8_t** vpData, int* vpDataLength)
{
    const PromptsInfo* info = FindPrompt(Product, Mask, &PromptsVariant, &MessagesVariant);
    if (!info)
        return RESULT_NO_PROMPTS_RECORD;
    StoreDetails(*info, vpIICAddress, vpEEPROMOffset, vpDataLength);

    char path[kPromptsPathSize];
    FormatText(path, "%s%s", {DatabaseFileDirectory, PromptsDatabaseFile});
    dos::ClearFailureReason();
    auto* data = static_cast<uint8_t*>(dos::farmalloc(static_cast<size_t>(info->DataLength) + 1));
    if (!data) {
        RecordExitCode(INTERNAL_FAILURE);
        Diagnose("%s: no memory for %d bytes of prompts", path, info->DataLength);
        return RESULT_NO_MEMORY;
    }
    dos::FILE* file = fopenAlias(path, "rb");
    if (!file) {
        dos::farfree(data);
        RecordExitCode(INTERNAL_FAILURE);
        if (const char* kind = dos::SpecialFileKind(path))
            Diagnose("%s: the prompts database cannot be opened: it is %s, not a file", path, kind);
        else
            DiagnoseFileFailure(path, "the prompts database cannot be opened");
        return RESULT_DATABASE_NOT_OPENED;
    }
    const bool read = info->DataIndex <= 0x7FFFFFFF &&
                      fseekAlias(file, static_cast<long>(info->DataIndex), SEEK_SET) == 0 &&
                      ReadBlock(file, data, static_cast<size_t>(info->DataLength));
    fcloseAlias(file);
    if (!read) {
        dos::farfree(data);
        RecordExitCode(INTERNAL_FAILURE);
        char what[96];
        std::snprintf(what, sizeof what, "%d bytes of prompts at offset %lu cannot be read%s", info->DataLength,
                      static_cast<unsigned long>(info->DataIndex),
                      *dos::LastFailureReason() ? "" : " (the file ends before them)");
        DiagnoseFileFailure(path, what);
        return RESULT_PROMPTS_NOT_READ;
    }
    *vpData = data;
    return RESULT_OK;
}
