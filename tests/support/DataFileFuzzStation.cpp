/*
 * Runs many fuzz inputs against a single station: Get builds it once, and Prepare puts back the
 * globals and the read-write set between inputs.
 */
#include "tests/support/DataFileFuzzStation.h"

#include <cstdlib>
#include <string>

#include "platform/dos/DosFile.h"
#include <vector>

DataFileFuzzStation& DataFileFuzzStation::Get()
{
    // Never deleted, so the exit handler still finds a live object to tear down.
    static DataFileFuzzStation* station = [] {
        auto* created = new DataFileFuzzStation;
        created->SetUp();
        std::atexit([] { Get().TearDown(); });
        return created;
    }();
    return *station;
}

void DataFileFuzzStation::Prepare()
{
    DOSReturnCode = 0;
    OperatingMode = COMMAND_MODE;
    Reset(0);
}

void DataFileFuzzStation::Write(const char* name, const uint8_t* data, size_t size) const
{
    dos::test::SetMemoryFile((std::string("C:\\") + name).c_str(), data, size);
}
