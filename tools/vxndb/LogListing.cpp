/*
 * Prints activity log files as text lines or CSV. Each file is read whole and cut into fixed-size
 * records, and a record is checked before it is formatted, because the CSV code indexes the
 * product table with the record's type. That table is global and has to be filled before listing,
 * which UseProductNames does. Records go to one stream and complaints to the other, and an
 * unreadable file does not stop the files after it.
 */
#include "tools/vxndb/LogListing.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "database/Database.h"
#include "files/ActivityLog.h"
#include "tools/vxndb/DatabaseReader.h"

namespace vxndb {

namespace {

// The columns must stay in the order in which CsvLine writes them; those after the frequency come
// from the rics array.
constexpr char kCsvHeader[] =
    "time,product type,product,serial number,service code,option code,frequency,master ric,ric 1,ric 2,ric 3,ric 4,"
    "upsw/bzid";

// Why the record cannot be one the station wrote, or empty: a product type
// beyond the table, or code characters that are neither printable nor the
// zero bytes that pad a short code.
std::string Damage(const LogRecord& record)
{
    if (record.productType >= kProductTypeCount)
        return "product type " + std::to_string(record.productType);
    // The arrays decay to pointers here, so comparing addresses further down tells which of the
    // two codes is meant.
    for (const auto& [code, size] : {std::pair{record.serviceCode, sizeof record.serviceCode},
                                     std::pair{record.optionCode, sizeof record.optionCode}})
        for (size_t i = 0; i < size; ++i) {
            // Unsigned, so that bytes from 80h up do not turn negative and are reported as 128 to
            // 255.
            const auto c = static_cast<unsigned char>(code[i]);
            if (c != 0 && (c < 0x20 || c > 0x7E))
                return std::string(code == record.serviceCode ? "service" : "option") + " code byte " +
                       std::to_string(c);
        }
    return "";
}

// A code that fills its field has no terminator, hence the bounded length.
std::string Code(const char* code, size_t size) { return std::string(code, strnlen(code, size)); }

std::string CsvLine(const LogRecord& record)
{
    // Stays empty when the time cannot be converted, which leaves an empty first column.
    char when[32] = "";
    const std::time_t time = static_cast<std::time_t>(record.time);
    if (const std::tm* local = std::localtime(&time))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", local);
    // A product type not marked valid gets an empty name; its number is still listed.
    const char* product = "";
    if (ProductTypeDatabase[record.productType].Valid)
        GetProductTypeString(record.productType, &product);
    std::string line = std::string(when) + "," + std::to_string(record.productType) + "," + product + "," +
                       std::to_string(record.serialNumber) + "," +
                       Code(record.serviceCode, sizeof record.serviceCode) + "," +
                       Code(record.optionCode, sizeof record.optionCode) + "," + std::to_string(record.frequency);
    for (uint32_t ric : record.rics)
        line += "," + std::to_string(ric);
    return line;
}

// True when the file could be read.
bool ListLogFile(const std::string& path, bool csv, std::ostream& out, std::ostream& err)
{
    Bytes bytes;
    if (!ReadHostFile(path, &bytes)) {
        err << path << ": cannot be read\n";
        return false;
    }
    // Rounds down; the rest is reported as torn after the loop.
    const size_t count = bytes.size() / kLogRecordSize;
    for (size_t n = 0; n < count; ++n) {
        uint8_t raw[kLogRecordSize];
        std::memcpy(raw, bytes.data() + n * kLogRecordSize, kLogRecordSize);
        const LogRecord record = UnpackLogRecord(raw);
        const std::string damage = Damage(record);
        if (!damage.empty()) {
            err << path << ": record " << n + 1 << ": damaged (" << damage << "), skipped\n";
            continue;
        }
        if (csv) {
            out << CsvLine(record) << "\n";
        } else {
            char line[kLogLineSize];
            FormatLogLine(record, line);
            out << line << "\n";
        }
    }
    if (const size_t torn = bytes.size() % kLogRecordSize)
        err << path << ": " << torn << " bytes after record " << count << " (a torn record), skipped\n";
    // Damaged or torn records do not count as a failure.
    return true;
}

} // namespace

void UseProductNames(const Database* database)
{
    for (int p = 0; p < kProductTypeCount; ++p) {
        ProductTypes& entry = ProductTypeDatabase[p];
        // Clears the entry so that nothing of an earlier table stays.
        entry = {};
        if (database) {
            entry.Valid = database->products[p].valid;
            std::strncpy(entry.ProductName, database->products[p].name.c_str(), kProductNameLength);
        } else {
            entry.Valid = 1;
            // The number is padded to two places, so type 3 and type 12 both give seven
            // characters.
            std::snprintf(entry.ProductName, sizeof entry.ProductName, "type %-2d", p);
        }
    }
}

int ListLogFiles(const std::vector<std::string>& paths, bool csv, std::ostream& out, std::ostream& err)
{
    if (csv)
        out << kCsvHeader << "\n";
    bool allRead = true;
    for (const std::string& path : paths)
        allRead = ListLogFile(path, csv, out, err) && allRead;
    return allRead ? 0 : 1;
}

} // namespace vxndb
