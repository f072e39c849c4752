// ReadBinaryDataFile on arbitrary file contents.
#include <cstdint>

#include "files/DataFiles.h"
#include "tests/support/DataFileFuzzStation.h"

// Puts the input in place as FUZZ.BIN on a prepared station, then has the binary reader load that
// file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DataFileFuzzStation& station = DataFileFuzzStation::Get();
    station.Prepare();
    station.Write("FUZZ.BIN", data, size);
    ReadBinaryDataFile(READ_WRITE_DATA_SET, "C:\\FUZZ.BIN");
    return 0;
}
