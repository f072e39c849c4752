// The 83-byte binary data file: tag "VXN48", marker 1Ah and the item fields.
#include <cstring>

#include "core/FileAccess.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/CodeDigits.h"
#include "dataset/DataItemValues.h"
#include "dataset/DataSet.h"
#include "dataset/Validation.h"
#include "files/DataFileItems.h"
#include "files/DataFiles.h"
#include "files/LittleEndian.h"
#include "platform/dos/DosMemory.h"

namespace {

constexpr char kTag[] = "VXN48";
constexpr int kTagLength = 5;
// The marker follows the five tag bytes at offsets 0 to 4, without a terminator between them.
constexpr int kMarkerOffset = 5;
// 1Ah is the DOS end-of-file character, so typing the file at the prompt stops after the tag.
constexpr uint8_t kMarker = 0x1A;
constexpr int kCodeBufferSize = 40; // any string slot and its terminator

// Static, so bytes that no item covers are written as zero.
uint8_t BinaryRecord[kBinaryDataFileSize];

bool IsCode(const DataFileItem& entry)
{
    return entry.kind == ItemValueKind::ServiceCode || entry.kind == ItemValueKind::OptionCode;
}

// Writes one item into its place in the record. Offset and size come from the table entry, which
// PutItem and GetItem share, so both directions use the same layout.
int PutItem(const DataFileItem& entry, int dataSet, uint8_t* record)
{
    uint8_t* field = record + entry.binaryOffset;
    if (IsCode(entry)) {
        char code[kCodeBufferSize] = {};
        int result = GetDataItemValue(entry.item, dataSet, code);
        if (result < 0)
            return result;
        // Copies exactly the field's size; the file holds no terminator for the codes.
        std::memcpy(field, code, static_cast<size_t>(entry.binarySize));
        return 0;
    }
    uint32_t value = 0;
    int result = GetDataItemWord(entry.item, dataSet, &value);
    if (result < 0)
        return result;
    // Only the low binarySize bytes are stored: with size 2, 0x1234 becomes 34h 12h.
    PutLittleEndian(field, value, entry.binarySize);
    return 0;
}

// Brings the code's digit items in step (read-write set); a character outside
// its digit map is left to the range check.
int UpdateFromCode(const DataFileItem& entry)
{
    bool service = entry.kind == ItemValueKind::ServiceCode;
    for (int digit = 1; digit <= (service ? kSVCDigitCount : kPOCDigitCount); ++digit) {
        int result = service ? UpdateDataItemsFromSVC(READ_WRITE_DATA_SET, 1, digit)
                             : UpdateDataItemsFromPOC(READ_WRITE_DATA_SET, 1, digit);
        // An out-of-range digit does not stop the loop, so the digits after it are still carried
        // over to their items.
        if (result < 0 && result != RESULT_OUT_OF_RANGE)
            return result;
    }
    return 0;
}

int GetItem(const DataFileItem& entry, int dataSet, const uint8_t* record)
{
    const uint8_t* field = record + entry.binaryOffset;
    if (IsCode(entry)) {
        // Zeroed and larger than the field, so the copied code ends with a terminator.
        char code[kCodeBufferSize] = {};
        std::memcpy(code, field, static_cast<size_t>(entry.binarySize));
        int result = SetDataItemValue(entry.item, dataSet, code, 1);
        return result < 0 ? result : UpdateFromCode(entry);
    }
    uint32_t value = GetLittleEndian(field, entry.binarySize);
    // A signed item is taken as one signed byte and widened: FBh becomes 0xFFFFFFFB, which is -5.
    if (entry.kind == ItemValueKind::Signed16)
        value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(value)));
    return SetDataItemValue(entry.item, dataSet, &value, 1);
}

} // namespace

int WriteBinaryDataFile(int dataSet, const char* path)
{
    std::memcpy(BinaryRecord, kTag, kTagLength);
    BinaryRecord[kMarkerOffset] = kMarker;
    for (const DataFileItem& entry : kDataFileItems) {
        // Size 0 marks an item that the binary file does not carry.
        if (entry.binarySize == 0)
            continue;
        int result = PutItem(entry, dataSet, BinaryRecord);
        if (result < 0)
            return result;
    }
    // Reached only when all items were stored, so a failed item leaves the file on disk alone.
    if (WriteFile(path, BinaryRecord, kBinaryDataFileSize, dos::O_BINARY) < 0) {
        RecordExitCode(FILE_IO_ERROR);
        return RESULT_FILE_IO;
    }
    return 0;
}

int ReadBinaryDataFile(int dataSet, const char* path)
{
    char* data = nullptr;
    long length = 0;
    int result = ReadFile(path, &data, &length, dos::O_BINARY);
    if (result < 0)
        return result;
    const uint8_t* record = reinterpret_cast<const uint8_t*>(data);
    // The length is compared first; the tag and marker tests then stay within the data read.
    if (length != kBinaryDataFileSize || std::memcmp(record, kTag, kTagLength) != 0 ||
        record[kMarkerOffset] != kMarker) {
        dos::farfree(data);
        RecordExitCode(FILE_CONTENTS_INCORRECT);
        return RESULT_DATA_FILE_INCORRECT;
    }
    // A product type the database does not define leaves the data set as it was.
    const int productType = record[kDataFileItems[0].binaryOffset];
    // Runs before the data set is touched, and relies on the first entry of kDataFileItems being
    // the product type, read as a single byte.
    if (RefuseUndefinedProductType(productType) < 0) {
        dos::farfree(data);
        return RESULT_REPORTED;
    }
    CurrentProductType = productType;
    // Must come before the loop, which then overwrites just the items the file carries.
    InitialiseDataSet(dataSet, CurrentProductType);
    for (const DataFileItem& entry : kDataFileItems) {
        if (entry.binarySize == 0)
            continue;
        result = GetItem(entry, dataSet, record);
        if (result < 0)
            break;
    }
    // The record points into this data, so it can be freed only after the loop, which breaks out
    // on an error in order to get here.
    dos::farfree(data);
    // With correct set to 1, values out of range are replaced in the set, and the caller may get a
    // warning result instead of RESULT_OK.
    return result < 0 ? result : RangeCheckAll(dataSet, 1);
}
