// ReadData on arbitrary text: it must stay inside the text and its lines.
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/DataFiles.h"
#include "tests/support/DataFileFuzzStation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DataFileFuzzStation::Get().Prepare();
    // An exact-size copy, so that a read past the end is caught.
    std::vector<char> text(data, data + size);
    ReadData(text.data(), static_cast<int32_t>(text.size()));
    return 0;
}
