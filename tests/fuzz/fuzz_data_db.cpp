// InitialiseDatabase on arbitrary DATA.DB bytes, served from memory: it must
// fail cleanly or load.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/Database.h"
#include "platform/dos/DosFile.h"
#include "platform/host/ProgramExit.h"
#include "tests/support/DatabaseFixture.h"

// Resets the program state, loads the input as the database and, if that succeeds, fetches each
// message the loaded count covers. An exit requested on the way counts as an accepted outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fixture::DatabaseDirectory directory;
    fixture::ResetProgramState();
    dos::test::SetMemoryFile("C:\\DATA.DB", data, size);
    // Set before the load, so that an exit arrives as the exception caught below.
    host::test::InterceptExit(true);
    try {
        if (InitialiseDatabase() == 0) {
            const char* text;
            for (int n = 0; n < TextMessageDatabase.NoOfStrings; ++n)
                GetTextString(n, &text);
        }
    } catch (const host::test::ProgramExited&) {
    }
    return 0;
}
