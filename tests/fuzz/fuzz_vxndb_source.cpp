// The readable source of vxndb on arbitrary text: it parses or is refused
// with a message, never crashes; a source that parses writes out as a source
// that parses back to the same database.
#include "tools/vxndb/SourceFormat.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    vxndb::Database database;
    std::string error;
    if (!vxndb::ParseSource(text, "fuzz", &database, &error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    std::string written = vxndb::WriteSource(database);
    vxndb::Database again;
    if (!vxndb::ParseSource(written, "written", &again, &error) || vxndb::WriteSource(again) != written)
        std::abort();
    return 0;
}
