#include "core/ResultCodes.h"
#include "database/Database.h"
#include "database/DatabaseReading.h"

ScreenPageDatabaseTag ScreenPageDatabase;

namespace {

int Failure(dos::FILE* file) { return SectionFailure(file, RESULT_FILE_IO, false); }

ScreenPageField UnpackField(const uint8_t* record)
{
    // The values follow the member order of ScreenPageField: five single bytes, then words at
    // offsets 5 and 7.
    return {record[0], record[1], record[2], record[3], record[4], WordAt(record + 5), WordAt(record + 7)};
}

} // namespace

// More than 154 pages, or a page of more than 30 fields, is refused like a
// short read.
int ReadScrPage(dos::FILE* file)
{
    ScreenPageDatabase.NoOfPages = 0;
    unsigned count;
    if (!ReadByte(file, &count) || count > kMaxScreenPages)
        return Failure(file);
    ScreenPageDatabase.Pages = AllocateRecords<ScreenPageInfo>(file, count);
    ScreenPageDatabase.NoOfPages = count;
    for (unsigned p = 0; p < count; ++p) {
        ScreenPageInfo& page = ScreenPageDatabase.Pages[p];
        unsigned access, fields;
        if (!ReadByte(file, &access) || !ReadByte(file, &fields) || fields > kMaxFieldsOnPage)
            return Failure(file);
        page.PageAccess = ProtectionFromByte(static_cast<uint8_t>(access));
        page.ItemsOnPage = fields;
        for (unsigned f = 0; f < fields; ++f) {
            uint8_t record[kPageFieldRecordSize];
            if (!ReadBlock(file, record, sizeof record))
                return Failure(file);
            page.ScreenPageFields[f] = UnpackField(record);
        }
    }
    return RESULT_OK;
}
