/*
 * Loads the default values section: one list of item numbers shared by the products, then one
 * record for each defined product type. The records hold no item numbers of their own; value i of
 * a product belongs to entry i of DefaultItems. ProductTypeDatabase decides how many records are
 * expected, so it must be filled first or the reads lose their place in the file.
 */
#include "core/ResultCodes.h"
#include "database/Database.h"
#include "database/DatabaseReading.h"

DefaultValueDatabaseTag DefaultValueDatabase;

namespace {

int Failure(dos::FILE* file) { return SectionFailure(file, RESULT_DATABASE_NOT_READ, true); }

int ReadProductDefaults(dos::FILE* file, ProductDefaultValues& defaults, unsigned count)
{
    if (!ReadBlock(file, defaults.SVCDefault, kSVCDigitCount) || !ReadBlock(file, defaults.POCDefault, kPOCDigitCount))
        return Failure(file);
    defaults.SVCDefault[kSVCDigitCount] = '\0';
    defaults.POCDefault[kPOCDigitCount] = '\0';
    // Only the digits are in the file, so both codes get their terminators here before the values
    // are read.
    defaults.DefaultValues = AllocateRecords<uint32_t>(file, count);
    for (unsigned i = 0; i < count; ++i) {
        if (!ReadLong(file, &defaults.DefaultValues[i]))
            return Failure(file);
    }
    return RESULT_OK;
}

} // namespace

// The product type table has been read: only defined product types have a record.
int ReadDefValue(dos::FILE* file)
{
    unsigned count;
    if (!ReadByte(file, &count))
        return Failure(file);
    DefaultValueDatabase.DefaultItems = AllocateRecords<int>(file, count);
    DefaultValueDatabase.NoOfDefaults = count;
    for (unsigned i = 0; i < count; ++i) {
        unsigned item;
        if (!ReadByte(file, &item))
            return Failure(file);
        DefaultValueDatabase.DefaultItems[i] = static_cast<int>(item);
    }
    for (int product = 0; product < kProductTypeCount; ++product) {
        // An undefined product type has no bytes in the section, so it is skipped without reading
        // and its pointer stays null.
        if (!ProductTypeDatabase[product].Valid)
            continue;
        auto* defaults = AllocateRecords<ProductDefaultValues>(file, 1);
        // The record is linked before it is filled, so ReleaseDatabaseTables can still find it
        // after a failed read.
        DefaultValueDatabase.ProductDefaults[product] = defaults;
        int result = ReadProductDefaults(file, *defaults, count);
        if (result < 0)
            return result;
    }
    return RESULT_OK;
}
