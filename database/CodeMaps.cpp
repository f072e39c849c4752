/*
 * Reads the two digit map sections into fixed arrays, one map per code digit in file order.
 * ReadSVCMap and ReadPOCMap differ only in table and digit count; ReadMaps stops at the first map
 * that fails. Maps read before a failure stay filled, and the file is then already closed, so the
 * caller must not go on reading it.
 */
#include "core/FileAccess.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "database/Database.h"
#include "database/DatabaseReading.h"

SVCPOCMap SVCMapDatabase[kSVCDigitCount];
SVCPOCMap POCMapDatabase[kPOCDigitCount];

namespace {

int ReadMap(dos::FILE* file, SVCPOCMap& map)
{
    map = {};
    unsigned item, digits;
    if (!ReadByte(file, &item) || !ReadByte(file, &digits))
        return SectionFailure(file, RESULT_DATABASE_NOT_READ, true);
    map.AssociatedPseudoEnumItem = item;
    map.DataItemValues = AllocateRecords<ValueMap>(file, digits);
    map.NoOfDigitValues = digits;
    for (unsigned k = 0; k < digits; ++k) {
        unsigned character;
        if (!ReadByte(file, &character))
            return SectionFailure(file, RESULT_DATABASE_NOT_READ, true);
        map.DataItemValues[k].DigitValue = static_cast<unsigned char>(character);
    }

    unsigned related;
    if (!ReadByte(file, &related))
        return SectionFailure(file, RESULT_DATABASE_NOT_READ, true);
    // The count comes from the file and indexes arrays of 10 entries, so it is checked before it
    // is stored or used.
    if (related > kMaxRelatedDataItems) {
        RecordExitCode(RANGE_CHECK_FAILURE);
        fcloseAlias(file);
        return RESULT_OUT_OF_RANGE;
    }
    map.NoOfRelatedDataItems = related;
    // The file groups values by related item, memory by character. With 2 items and 3 characters,
    // 8 bytes follow: item, 3 values, item, 3 values; the second item's first value goes to
    // DataItemValues[0].DataItemValue[1].
    for (unsigned j = 0; j < related; ++j) {
        if (!ReadByte(file, &map.AssociatedDataItems[j]))
            return SectionFailure(file, RESULT_DATABASE_NOT_READ, true);
        for (unsigned k = 0; k < digits; ++k) {
            unsigned value;
            if (!ReadByte(file, &value))
                return SectionFailure(file, RESULT_DATABASE_NOT_READ, true);
            map.DataItemValues[k].DataItemValue[j] = value;
        }
    }
    return RESULT_OK;
}

int ReadMaps(dos::FILE* file, SVCPOCMap* maps, int count)
{
    for (int d = 0; d < count; ++d) {
        int result = ReadMap(file, maps[d]);
        if (result < 0)
            return result;
    }
    return RESULT_OK;
}

} // namespace

int ReadSVCMap(dos::FILE* file) { return ReadMaps(file, SVCMapDatabase, kSVCDigitCount); }
int ReadPOCMap(dos::FILE* file) { return ReadMaps(file, POCMapDatabase, kPOCDigitCount); }
