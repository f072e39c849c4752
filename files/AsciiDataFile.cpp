// Writing and reading the ASCII data file.
#include <cstdio>
#include <cstring>

#include "core/Diagnostics.h"
#include "core/FileAccess.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "files/DataFileItems.h"
#include "files/DataFiles.h"
#include "platform/dos/DosMemory.h"

// Shared by the whole program; WriteASCIIDataFile overwrites it on each call.
char ASCIIDataBuffer[kASCIIDataBufferSize];
char FilePath[kFilePathSize];

namespace {

constexpr int kLabelWidth = 34;
constexpr int kValueWidth = 32;
// Label width 34, one space and value width 32 make 67, so a line without a value is padded to the
// same width as the others.
constexpr int kValuelessLabelWidth = 67;
constexpr int kCodeBufferSize = 40; // any string slot and its terminator

// The product name of a data set's product type as the file shows it.
int ProductNameOf(int dataSet, const char** name)
{
    uint32_t type = 0;
    int result = GetDataItemWord(kProductTypeItem, dataSet, &type);
    if (result < 0)
        return result;
    // Only the low word counts. The bound is tested before the table is indexed, so an unknown
    // number cannot read past its end.
    type &= 0xFFFF;
    if (type >= kProductTypeCount || !ProductTypeDatabase[type].Valid) {
        RecordExitCode(UNKNOWN_PRODUCT_TYPE);
        return RESULT_UNKNOWN_PRODUCT_TYPE;
    }
    *name = ProductTypeDatabase[type].ProductName;
    // A product listed in kModelNames is written under its model name; others keep the name from
    // the database.
    for (const ModelName& model : kModelNames)
        if (std::strcmp(*name, model.productName) == 0)
            *name = model.modelName;
    return 0;
}

// The frequency in Hz as MHz with six decimals: a nine-digit value fills the
// template exactly; shorter values are zero-filled so the point stays where
// the MHz end, and a ten-digit value keeps all its digits.
void FormatFrequency(uint32_t hertz, char* text, size_t size)
{
    // 152007500 gives "152.007500", 45000000 gives "045.000000" and 1200000000 gives
    // "1200.000000".
    std::snprintf(text, size, "%03lu.%06lu", static_cast<unsigned long>(hertz / 1000000),
                  static_cast<unsigned long>(hertz % 1000000));
}

// One line of the item, without its line end (71 characters at most).
int FormatItemLine(const DataFileItem& entry, int dataSet, const char* productName, char* line, size_t size)
{
    char value[kCodeBufferSize] = {};
    uint32_t word = 0;
    int result = 0;
    // Works in two passes: this switch fetches the value or builds its text, and the second turns
    // a fetched word into text. Between them one test catches a failed fetch of either sort.
    switch (entry.kind) {
    case ItemValueKind::ProductType: std::snprintf(value, sizeof value, "%s", productName); break;
    case ItemValueKind::ServiceCode:
    case ItemValueKind::OptionCode: {
        char code[kCodeBufferSize] = {};
        result = GetDataItemValue(entry.item, dataSet, code);
        bool service = entry.kind == ItemValueKind::ServiceCode;
        // The template goes in first because FormatString works on the text already in value and
        // takes its length from it.
        std::strcpy(value, service ? kServiceCodeTemplate : kOptionCodeTemplate);
        FormatString(code, value, static_cast<int>(std::strlen(value)), kTemplateSeparators);
        break;
    }
    // Returns at once, as there is no value to fetch or to format.
    case ItemValueKind::None:
        std::snprintf(line, size, "%d %-*s", entry.item, kValuelessLabelWidth, entry.label);
        return 0;
    default: result = GetDataItemWord(entry.item, dataSet, &word); break;
    }
    if (result < 0)
        return result;

    switch (entry.kind) {
    case ItemValueKind::Unsigned32: std::snprintf(value, sizeof value, "%lu", static_cast<unsigned long>(word)); break;
    case ItemValueKind::Unsigned16:
        std::snprintf(value, sizeof value, "%u", static_cast<unsigned>(word & 0xFFFF));
        break;
    case ItemValueKind::Signed16:
        // The cast through int16_t restores the sign: a word of 0xFFFB is written as -5.
        std::snprintf(value, sizeof value, "%d", static_cast<int>(static_cast<int16_t>(word & 0xFFFF)));
        break;
    // Frequency and RIC lines return from here, so their values are not padded to kValueWidth as
    // the common line at the end is.
    case ItemValueKind::Frequency: {
        char frequency[16];
        FormatFrequency(word, frequency, sizeof frequency);
        std::snprintf(line, size, "%d %-*s %s", entry.item, kLabelWidth, entry.label, frequency);
        return 0;
    }
    case ItemValueKind::Ric:
        // Seven digits with leading zeros: 1234 is written as 0001234.
        std::snprintf(line, size, "%d %-*s %07lu", entry.item, kLabelWidth, entry.label,
                      static_cast<unsigned long>(word));
        return 0;
    // Product name and codes already have their text in value from the first switch.
    default: break;
    }
    std::snprintf(line, size, "%d %-*s %-*s", entry.item, kLabelWidth, entry.label, kValueWidth, value);
    return 0;
}

} // namespace

// Writes one line per entry, in the order of kDataFileItems. The buffer must hold them all and a
// terminator, as no total size is passed. On an error it is left partly filled.
int FormatOutput(int dataSet, char* buffer)
{
    const char* productName = nullptr;
    int result = ProductNameOf(dataSet, &productName);
    if (result < 0)
        return result;
    char* end = buffer;
    for (const DataFileItem& entry : kDataFileItems) {
        // One byte less than the line size, to keep room for the newline added below.
        result = FormatItemLine(entry, dataSet, productName, end, kDataFileLineSize - 1);
        if (result < 0)
            return result;
        // Moves to the terminator, which the newline then replaces, so the lines join into a
        // single string.
        end += std::strlen(end);
        *end++ = '\n';
    }
    *end = '\0';
    return 0;
}

int WriteASCIIDataFile(int dataSet, const char* path)
{
    int result = FormatOutput(dataSet, ASCIIDataBuffer);
    // Formatting is finished before the file is touched, so a bad item leaves an existing file as
    // it was.
    if (result < 0)
        return result;
    return WriteFile(path, ASCIIDataBuffer, static_cast<long>(std::strlen(ASCIIDataBuffer)), dos::O_TEXT);
}

// The data set number is ignored: ReadData gets only the text and its length.
int ReadASCIIDataFile(int, const char* path)
{
    dos::find_t found;
    // Looked up before reading, so that a missing file has its own exit code and diagnosis.
    if (findfirstAlias(path, &found, dos::_A_NORMAL) != 0) {
        RecordExitCode(INPUT_FILE_NOT_FOUND);
        Diagnose("%s: data file not found", path);
        return RESULT_FILE_IO;
    }
    char* text = nullptr;
    long length = 0;
    int result = ReadFile(path, &text, &length, dos::O_TEXT);
    if (result < 0)
        return result;
    result = ReadData(text, static_cast<int32_t>(length));
    // Freed before the result is looked at, so success and failure both release the text.
    dos::farfree(text);
    if (result == RESULT_DATA_FILE_INCORRECT)
        Diagnose("%s: contents incorrect", path);
    // Positive results, such as warnings, are reduced to 0 for the caller.
    return result < 0 ? result : 0;
}
