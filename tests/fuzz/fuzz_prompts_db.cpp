// GetPromptsData against arbitrary PROMPTS.DB bytes, with an index whose
// records point at and past the end of the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/Database.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/DosMemory.h"
#include "tests/support/DatabaseFixture.h"

// Builds and loads a small database on the first call and keeps it for later ones. Each call then
// puts the input in place of PROMPTS.DB and tries the masks from 0 up to the loaded number of
// prompts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fixture::DatabaseDirectory directory;
    static bool loaded = false;
    if (!loaded) {
        fixture::ResetProgramState();
        vxndb::Database db = fixture::SmallDatabase();
        const uint32_t indices[] = {0, 1, 7, 64, 1000};
        for (uint32_t index : indices)
            db.prompts.push_back({1, 1, 0, 0, 0xA0, 0, static_cast<uint16_t>(index + 9), index});
        directory.Write(db);
        // Stays false when the load fails, so the next call builds the database again.
        loaded = InitialiseDatabase() == 0;
    }
    dos::test::SetMemoryFile("C:\\PROMPTS.DB", data, size);
    for (int mask = 0; mask < PromptsDatabase.NoOfPrompts; ++mask) {
        fixture::ResetProgramState();
        int address, offset, length;
        uint8_t* buffer = nullptr;
        // The buffer is freed on success alone; it starts as null for each mask.
        if (GetPromptsData(0, 1, 1, mask, &address, &offset, &buffer, &length) == 0)
            dos::farfree(buffer);
    }
    return 0;
}
