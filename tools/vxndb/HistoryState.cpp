/*
 * Runs the station's own code on the pager image in a history record, to get its items as text or
 * as a data file. LoadStationDatabase must succeed first; UnpackHistoryState then fills the
 * station's globals and the read-only data set. HistoryStateLines and WriteHistoryState take no
 * record: they give the state unpacked last. The station names files by drive letter, so host
 * directories are mapped to free letters.
 */
#include "tools/vxndb/HistoryState.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "comms/EEPROMImage.h"
#include "comms/PagerOperations.h"
#include "comms/PromptProgramming.h"
#include "core/Configuration.h"
#include "core/MessageFormat.h"
#include "core/Station.h"
#include "database/Database.h"
#include "database/Prompts.h"
#include "dataset/DataItemValues.h"
#include "dataset/DataSet.h"
#include "dataset/FixedItems.h"
#include "files/DataFiles.h"
#include "files/PagerHistory.h"
#include "platform/host/DriveMap.h"
#include "program/StationHooks.h"

namespace vxndb {
namespace {

// A drive letter for a host directory: one not mapped yet.
bool MapFreeDrive(const std::string& directory, char* drive)
{
    // Tries Y down to D, so A, B, C and Z are never taken.
    for (char letter = 'Y'; letter >= 'D'; --letter) {
        if (host::DriveExists(letter))
            continue;
        host::MapDefaultDrive(letter, directory);
        *drive = letter;
        return true;
    }
    return false;
}

// The detail bytes of the state, when the record holds both detail places.
bool DetailsOf(const HistoryRecord& record, bool before, int productType, int mask, uint8_t* details)
{
    int busAddress = 0, offset = 0, length = 0;
    if (GetPromptDetails(productType, mask, &busAddress, &offset, &length) < 0)
        return false;
    bool flags = false, quad = false;
    for (const HistoryPlace& place : record.places) {
        const bool known = before ? place.beforeKnown : place.afterKnown;
        const uint8_t* bytes = before ? place.before : place.after;
        // A place counts only when its bytes for the chosen side are known and it is on the bus
        // address of the prompt details.
        if (!known || place.busAddress != busAddress)
            continue;
        if (place.address == length && place.count == kPromptQuadBytes) {
            std::memcpy(details, bytes, kPromptQuadBytes);
            quad = true;
        }
        flags = flags || (place.address == length + 6 && place.count == 1);
    }
    return flags && quad;
}

} // namespace

bool LoadStationDatabase(const std::string& dataFile, std::string* error)
{
    // Made absolute so that a bare file name still has a parent directory to map.
    const std::filesystem::path path = std::filesystem::absolute(dataFile);
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed)) {
        *error = dataFile + ": not a file";
        return false;
    }
    char drive = 0;
    if (!MapFreeDrive(path.parent_path().string(), &drive)) {
        *error = dataFile + ": no free drive letter to read it through";
        return false;
    }
    FillInHooks(COMMAND_MODE);
    OperatingMode = COMMAND_MODE;
    // For drive Y this gives Y:\, and it must be set before InitialiseDatabase looks for its
    // files.
    FormatText(DatabaseFileDirectory, "%s", {(std::string(1, drive) + ":\\").c_str()});
    if (InitialiseDatabase() < 0) {
        *error = dataFile + ": the station cannot load it (exit code " + std::to_string(DOSReturnCode) + ")";
        return false;
    }
    if (!AllocateDataSets()) {
        *error = "no memory for the data sets";
        return false;
    }
    InitialiseDataSetInfo();
    return true;
}

// On false the globals and the data set may be partly changed, so the state must not be used.
bool UnpackHistoryState(const HistoryRecord& record, bool before, std::string* error)
{
    const uint8_t* image = before ? record.before : record.after;
    const uint8_t rows = before ? record.rowsBefore : record.rowsAfter;
    // All eight row bits must be set; 7Fh, for example, is refused, because the missing row would
    // be unpacked as if it had been read.
    if (rows != 0xFF) {
        *error = std::string("the record does not hold every row of the pager ") + (before ? "before" : "after");
        return false;
    }
    // Taken from the image itself, not from the record's productType field, so it agrees with the
    // bytes unpacked below. It is checked against the database before it becomes the current type.
    const int productType = int(HistoryItemValue(image, 0xFF, kProductTypeItem, 0));
    const char* name = nullptr;
    if (GetProductTypeString(productType, &name) < 0) {
        *error = "product type " + std::to_string(productType) + " is not in the database";
        return false;
    }
    CurrentProductType = productType;
    maskNum = ConvertBuildidToMaskNum(productType, int(HistoryItemValue(image, 0xFF, kBuildIdItem, 0)));
    // Prepares the data set for this product type before the image's values are unpacked into it.
    InitialiseDataSet(READ_ONLY_DATA_SET, productType);
    std::memcpy(EEPROMMap, image, kEEPROMBytes);
    if (UnpackEEPROMImage() < 0) {
        *error = "the image cannot be unpacked with this database";
        return false;
    }
    // Details a command did not read before it wrote them keep their defaults.
    uint8_t details[kPromptDetailBytes] = {};
    // The tests run in this order, so the record is searched only when the database has the detail
    // item and the product supports it.
    const bool withDetails = ItemInDatabase(kPromptDetailItem) &&
                             SupportedProduct(kPromptDetailItem, READ_ONLY_DATA_SET) &&
                             DetailsOf(record, before, productType, maskNum, details);
    if (CompleteReadDataSet(productType, maskNum, withDetails ? details : nullptr) < 0) {
        *error = "the values cannot be set with this database";
        return false;
    }
    return true;
}

// Returns a copy, since ASCIIDataBuffer is shared and the next call overwrites it. Empty when
// formatting fails.
std::string HistoryStateLines()
{
    if (FormatOutput(READ_ONLY_DATA_SET, ASCIIDataBuffer) < 0)
        return "";
    return ASCIIDataBuffer;
}

bool WriteHistoryState(const std::string& hostPath, bool binary, std::string* error)
{
    std::error_code failed;
    // The process id keeps two runs at the same time out of each other's directory.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path(failed) /
                                          ("vxndb-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch, failed);
    char drive = 0;
    if (failed || !MapFreeDrive(scratch.string(), &drive)) {
        *error = "no scratch directory to write the data file in";
        return false;
    }
    // The same file as scratch / "EXPORT.DAT" below, under the name the station's writers need.
    const std::string dosPath = std::string(1, drive) + ":\\EXPORT.DAT";
    const int result = binary ? WriteBinaryDataFile(READ_ONLY_DATA_SET, dosPath.c_str())
                              : WriteASCIIDataFile(READ_ONLY_DATA_SET, dosPath.c_str());
    bool written = result >= 0;
    if (written) {
        // A copy also works when hostPath is on another file system, and it replaces an existing
        // file.
        std::filesystem::copy_file(scratch / "EXPORT.DAT", hostPath, std::filesystem::copy_options::overwrite_existing,
                                   failed);
        written = !failed;
        *error = hostPath + ": " + (failed ? failed.message() : "");
    } else {
        *error = "the data file cannot be written (exit code " + std::to_string(DOSReturnCode) + ")";
    }
    // Runs after success and failure alike. `written` is settled before it, because remove_all
    // puts its own result into `failed`.
    std::filesystem::remove_all(scratch, failed);
    return written;
}

} // namespace vxndb
