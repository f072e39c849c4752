// The 73-byte log record and its displayed line.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/MessageFormat.h"
#include "database/Database.h"
#include "files/ActivityLog.h"
#include "files/DataFileItems.h"
#include "files/DataFiles.h"
#include "files/LittleEndian.h"

namespace {

// The fields follow each other without gaps: 17 service code characters from 9, 25 option code
// characters from 26, the frequency at 51 and six RICs from 55, ending at 55 + 18 = 73, the record
// size. Moving one offset changes the format of logs already on disk.
constexpr int kTimeOffset = 0;
constexpr int kProductOffset = 4;
constexpr int kSerialOffset = 5;
constexpr int kServiceCodeOffset = 9;
constexpr int kOptionCodeOffset = 26;
constexpr int kFrequencyOffset = 51;
constexpr int kRicsOffset = 55;
constexpr int kRicSize = 3;
constexpr char kSerialTemplate[] = "---/-/----";
// One set for all three templates: the serial number uses the slash, the service code the colon,
// the option code the full stop.
constexpr char kLogSeparators[] = "/:.";
constexpr char kUnknownProduct[] = "???????";

// The code characters (they need no terminator) filled into a copy of the template.
template <size_t N, size_t M>
void FillTemplate(const char (&code)[N], const char (&templ)[M], char (&out)[M])
{
    // The extra zeroed element ends the text, since the code arrays of a record carry no
    // terminator.
    char text[N + 1] = {};
    std::memcpy(text, code, N);
    std::memcpy(out, templ, M);
    // M counts the terminator of the template, which must not be overwritten, hence M - 1.
    FormatString(text, out, static_cast<int>(M - 1), kLogSeparators);
}

// FillTemplate takes one size for both template and output, so the buffers declared for the log
// must be exactly as long as the templates.
static_assert(sizeof kServiceCodeTemplate == kLogServiceCodeSize && sizeof kOptionCodeTemplate == kLogOptionCodeSize);

} // namespace

void PackLogRecord(const LogRecord& record, uint8_t (&bytes)[kLogRecordSize])
{
    PutLittleEndian(bytes + kTimeOffset, record.time, 4);
    bytes[kProductOffset] = record.productType;
    PutLittleEndian(bytes + kSerialOffset, record.serialNumber, 4);
    std::memcpy(bytes + kServiceCodeOffset, record.serviceCode, sizeof record.serviceCode);
    std::memcpy(bytes + kOptionCodeOffset, record.optionCode, sizeof record.optionCode);
    PutLittleEndian(bytes + kFrequencyOffset, record.frequency, 4);
    for (int i = 0; i < 6; ++i)
        PutLittleEndian(bytes + kRicsOffset + kRicSize * i, record.rics[i], kRicSize);
}

// The inverse of PackLogRecord. Both use the same offsets and widths, so they must change
// together.
LogRecord UnpackLogRecord(const uint8_t (&bytes)[kLogRecordSize])
{
    LogRecord record{};
    record.time = GetLittleEndian(bytes + kTimeOffset, 4);
    record.productType = bytes[kProductOffset];
    record.serialNumber = GetLittleEndian(bytes + kSerialOffset, 4);
    std::memcpy(record.serviceCode, bytes + kServiceCodeOffset, sizeof record.serviceCode);
    std::memcpy(record.optionCode, bytes + kOptionCodeOffset, sizeof record.optionCode);
    record.frequency = GetLittleEndian(bytes + kFrequencyOffset, 4);
    for (int i = 0; i < 6; ++i)
        record.rics[i] = GetLittleEndian(bytes + kRicsOffset + kRicSize * i, kRicSize);
    return record;
}

void FormatLogCodes(const LogRecord& record, char (&serviceCode)[kLogServiceCodeSize],
                    char (&optionCode)[kLogOptionCodeSize])
{
    FillTemplate(record.serviceCode, kServiceCodeTemplate, serviceCode);
    FillTemplate(record.optionCode, kOptionCodeTemplate, optionCode);
}

void FormatLogLine(const LogRecord& record, char* line)
{
    std::time_t time = static_cast<std::time_t>(record.time);
    // localtime returns null for a time it cannot convert; the line is then formatted from a
    // zeroed date instead of a null pointer.
    const std::tm* local = std::localtime(&time);
    FormatLogLine(record, local ? *local : std::tm{}, line);
}

void FormatLogLine(const LogRecord& record, const std::tm& local, char* line)
{
    char when[32] = "";
    std::strftime(when, sizeof when, "%d-%m-%y %H:%M", &local);

    const char* product = kUnknownProduct;
    // The type comes from a file and may be out of range, so it is compared with the count before
    // it indexes the table. Unknown and invalid types keep the question marks.
    if (record.productType < kProductTypeCount && ProductTypeDatabase[record.productType].Valid)
        GetProductTypeString(record.productType, &product);

    char serialDigits[16];
    // Padded to eight characters because the template has eight open positions, filled from the
    // left: 1234567 becomes " 1234567" and then " 12/3/4567". Without the padding the digits would
    // slip to the left.
    std::snprintf(serialDigits, sizeof serialDigits, "%8lu", static_cast<unsigned long>(record.serialNumber));
    char serial[sizeof kSerialTemplate];
    std::memcpy(serial, kSerialTemplate, sizeof serial);
    FormatString(serialDigits, serial, static_cast<int>(sizeof serial - 1), kLogSeparators);

    char serviceCode[kLogServiceCodeSize];
    char optionCode[kLogOptionCodeSize];
    FormatLogCodes(record, serviceCode, optionCode);

    // Composed with room to spare, then copied under the limit of the line size.
    char composed[2 * kLogLineSize];
    std::snprintf(composed, sizeof composed, "%s  %s  %s  %s  %s  %07lu %07lu %07lu %07lu %07lu %07lu", when, product,
                  serial, serviceCode, optionCode, static_cast<unsigned long>(record.rics[0]),
                  static_cast<unsigned long>(record.rics[1]), static_cast<unsigned long>(record.rics[2]),
                  static_cast<unsigned long>(record.rics[3]), static_cast<unsigned long>(record.rics[4]),
                  static_cast<unsigned long>(record.rics[5]));
    CopyText(line, kLogLineSize, composed);
}
