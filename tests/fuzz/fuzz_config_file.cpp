// CONFIG.VXN of arbitrary bytes: loaded in both operating modes, then its port
// byte rewritten, the file served from memory. Nothing may crash, read
// outside a field or leave a directory text unterminated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Configuration.h"
#include "core/Station.h"
#include "platform/dos/DosFile.h"
#include "tests/support/StationFixture.h"

namespace {

class ConfigFuzzStation : public StationFixture {
public:
    static ConfigFuzzStation& Get()
    {
        static ConfigFuzzStation* station = [] {
            auto* created = new ConfigFuzzStation;
            created->SetUp();
            created->MakeHostDirectory("DB");
            created->MakeHostDirectory("DATA");
            std::atexit([] { Get().TearDown(); });
            return created;
        }();
        return *station;
    }
    void Write(const uint8_t* data, size_t size) const
    {
        dos::test::SetMemoryFile("C:\\VXN48\\CONFIG.VXN", data, size);
    }
    void TestBody() override {}
};

void ExpectTerminated(const char* field, size_t size)
{
    if (!std::memchr(field, 0, size))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ConfigFuzzStation& station = ConfigFuzzStation::Get();
    station.Write(data, size);
    for (int mode : {COMMAND_MODE, INTERACTIVE_MODE}) {
        ResetCoreGlobals();
        OperatingMode = mode;
        if (LoadConfigurationDataFile() == 0) {
            ExpectTerminated(DatabaseFileDirectory, sizeof DatabaseFileDirectory);
            ExpectTerminated(DataFileDirectory, sizeof DataFileDirectory);
            ExpectTerminated(LogFileDirectory, sizeof LogFileDirectory);
            ExpectTerminated(InDataFilename, sizeof InDataFilename);
            ExpectTerminated(OutDataFilename, sizeof OutDataFilename);
            if (ComPort != 0 && ComPort != 1)
                std::abort();
            UpdatePortInConfigFile(size % 3); // 2 must leave the file alone
        }
    }
    return 0;
}
