/*
 * Keeps a file for each command that changes a pager, holding the pager's content before and
 * after, and compares a pager just read with what its latest record left. KeepPagerHistory claims
 * a numbered file on its first call and rewrites it on later ones; ClosePagerHistory completes it
 * and then thins out old records. In between, the open record lives in `current`, and its content
 * is copied from PagerHistoryStates, which must be up to date before either call. An empty history
 * directory switches recording and comparison off.
 */
#include "files/PagerHistory.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "comms/PagerOperations.h"
#include "comms/PagerStates.h"
#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/FileAccess.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/MessageTexts.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "platform/dos/DosDate.h"
#include "platform/dos/DosFile.h"
#include "platform/host/Settings.h"

namespace {

constexpr char kHistoryFolder[] = "HISTORY\\";
constexpr long kMaxRecordNumber = 99999999;

struct OpenRecord {
    bool open = false;
    std::string path;
    HistoryRecord record;
};
// The one record being kept. Its path and start time stay the same from the first KeepPagerHistory
// call until it is closed.
OpenRecord current;

// The record numbers of a history directory's files, lowest first.
std::vector<long> HistoryRecordNumbers(const std::string& directory)
{
    std::vector<long> numbers;
    dos::find_t found;
    const std::string pattern = directory + "*" + kHistoryRecordExtension;
    for (unsigned status = dos::_dos_findfirst(pattern.c_str(), dos::_A_NORMAL, &found); status == 0;
         status = dos::_dos_findnext(&found)) {
        char* end = nullptr;
        const long number = std::strtol(found.name, &end, 10);
        // Accepts only eight characters of number followed directly by the extension: 00000012.HIS
        // gives 12, while 12.HIS is passed over because its number ends after two characters.
        if (end == found.name + 8 && std::strcmp(end, kHistoryRecordExtension) == 0 && number > 0)
            numbers.push_back(number);
    }
    // A directory search promises no order. The callers rely on this one: the last number is the
    // highest, and the oldest records come first.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string HistoryRecordPath(const std::string& directory, long number)
{
    char name[16];
    std::snprintf(name, sizeof name, "%08ld%s", number, kHistoryRecordExtension);
    return directory + name;
}

// Reads a record file; false with the reason in *error.
bool ReadHistoryRecord(const std::string& path, HistoryRecord* record, std::string* error)
{
    dos::_fmode = dos::O_BINARY;
    dos::FILE* file = dos::fopen(path.c_str(), "rb");
    if (!file) {
        *error = std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[1024];
    size_t got;
    // Stops soon after 64 KB, so a huge stray file is not read into memory whole. The largest
    // valid record has 162 + 128 * 37 + 4 = 4902 bytes, so whatever is cut off here fails the
    // length check anyway.
    while ((got = dos::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() < (1u << 16))
        bytes.insert(bytes.end(), buffer, buffer + got);
    dos::fclose(file);
    return DecodeHistoryRecord(bytes.data(), bytes.size(), record, error);
}

int HistoryLimit()
{
    const std::string text = host::Setting("VXN_HISTORY_LIMIT");
    char* end = nullptr;
    const long limit = std::strtol(text.c_str(), &end, 10);
    // A setting that is empty, has trailing text such as "50x", or lies outside 1 to 99999999
    // gives the default limit.
    return text.empty() || *end || limit < 1 || limit > kMaxRecordNumber ? kDefaultHistoryLimit : int(limit);
}

// The record as the pager states of the command stand now.
void TakeStates(HistoryRecord* record)
{
    const PagerStates& s = PagerHistoryStates;
    record->command = uint8_t(s.command);
    record->mode = uint8_t(OperatingMode);
    record->userGroup = uint8_t(UserGroup);
    record->rowsBefore = s.rowsBefore;
    record->rowsAfter = s.rowsAfter;
    std::memcpy(record->before, s.before, kEEPROMBytes);
    std::memcpy(record->after, s.after, kEEPROMBytes);
    // Product type, serial number and build id describe the pager before the command; when their
    // row was not read, the value for unknown is stored.
    record->productType = uint8_t(HistoryItemValue(s.before, s.rowsBefore, kProductTypeItem, 0xFF));
    record->serialNumber = HistoryItemValue(s.before, s.rowsBefore, kSerialNumberItem, kHistoryUnknownSerial);
    record->buildId = uint16_t(HistoryItemValue(s.before, s.rowsBefore, kBuildIdItem, 0));
    // The same record is filled again on each call, so the places of the previous call must go
    // first.
    record->places.clear();
    for (int i = 0; i < s.placeCount; ++i) {
        const PromptPlaceState& from = s.places[i];
        HistoryPlace place;
        place.busAddress = from.busAddress;
        place.address = from.address;
        place.count = from.count;
        place.beforeKnown = from.beforeKnown;
        place.afterKnown = from.afterKnown;
        std::memcpy(place.before, from.before, sizeof place.before);
        std::memcpy(place.after, from.after, sizeof place.after);
        record->places.push_back(place);
    }
}

bool WriteRecord(const std::string& path, const HistoryRecord& record)
{
    const std::vector<uint8_t> bytes = EncodeHistoryRecord(record);
    return WriteFile(path.c_str(), bytes.data(), long(bytes.size()), dos::O_BINARY) == 0;
}

// Makes the directory when it is missing.
bool MakeDirectory(const std::string& directory)
{
    // Drops the closing backslash, which HistoryDirectory puts on every directory it returns.
    std::string name = directory.substr(0, directory.size() - 1);
    unsigned attributes = 0;
    // The name exists already; it serves only if it is a directory and not a plain file.
    if (dos::_dos_getfileattr(name.c_str(), &attributes) == 0)
        return attributes & dos::_A_SUBDIR;
    return dos::mkdir(name.c_str()) == 0;
}

// A new record file, created under the next free number (another station
// sharing the directory may take a number meanwhile: the next one is tried).
std::string ClaimRecordFile(const std::string& directory)
{
    const std::vector<long> numbers = HistoryRecordNumbers(directory);
    // Continues after the highest number and leaves gaps unfilled, so a higher number means a
    // later record. Thinning out and comparing both depend on that.
    long number = numbers.empty() ? 1 : numbers.back() + 1;
    for (int attempt = 0; attempt < 100 && number <= kMaxRecordNumber; ++attempt, ++number) {
        std::string path = HistoryRecordPath(directory, number);
        dos::_fmode = dos::O_BINARY;
        // Mode "wx" fails when the file exists, so two stations cannot claim the same number.
        if (dos::FILE* file = dos::fopen(path.c_str(), "wx")) {
            if (dos::fclose(file) == 0)
                return path;
            dos::remove(path.c_str());
            return "";
        }
        // Only a taken number is worth another try; a full disk or a missing right would fail for
        // the next number too.
        if (errno != EEXIST)
            return "";
    }
    return "";
}

// codeBefore: the exit code before the attempt, which a file error (26)
// replaces when the attempt recorded another code.
int HistoryNotWritten(const std::string& what, int codeBefore)
{
    // Relies on errno having been cleared before the attempt; 0 means that no reason was given.
    const char* reason = errno ? std::strerror(errno) : "cannot be written";
    Diagnose("%s: the pager history cannot be written (%s); the pager was not changed", what.c_str(), reason);
    if (codeBefore == 0 || codeBefore == 1)
        SetReturnCode(FILE_IO_ERROR);
    // In command mode the diagnostic line above is the only message.
    if (OperatingMode != COMMAND_MODE)
        ReportError(MSG_HISTORY_NOT_WRITTEN, FILE_IO_ERROR);
    return RESULT_FILE_IO;
}

// Removes the oldest records beyond the limit, keeping the last of each pager.
void LetOldestGo(const std::string& directory)
{
    const std::vector<long> numbers = HistoryRecordNumbers(directory);
    const size_t limit = size_t(HistoryLimit());
    if (numbers.size() <= limit)
        return;
    // The number-to-serial map saves a second reading of the files. As numbers ascend, the last
    // entry written for a serial is its newest record.
    std::map<long, uint32_t> serials;
    std::map<uint32_t, long> lastOfSerial;
    for (long number : numbers) {
        HistoryRecord record;
        std::string error;
        const uint32_t serial = ReadHistoryRecord(HistoryRecordPath(directory, number), &record, &error)
                                    ? record.serialNumber
                                    : 0;
        // Unreadable files share serial 0, so they are treated as one pager: the newest of them
        // stays and the others may go.
        serials[number] = serial;
        lastOfSerial[serial] = number;
    }
    // With a limit of 3 and records 1 to 5 of pagers A, B, A, A, C, two are too many: 1 goes, 2
    // stays as the only one of B, 3 goes. When there are more pagers than the limit allows, the
    // directory stays above it.
    size_t excess = numbers.size() - limit;
    for (long number : numbers) {
        if (excess == 0)
            break;
        if (lastOfSerial[serials[number]] == number)
            continue; // the last record of its pager stays
        // A file that cannot be removed does not count, so a later one is tried in its place.
        if (dos::remove(HistoryRecordPath(directory, number).c_str()) == 0)
            --excess;
    }
}

std::string RowBytes(const uint8_t* row)
{
    std::string text;
    // Room for a space, two hex digits and the terminator.
    char byte[4];
    for (int i = 0; i < kRowBytes; ++i) {
        std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", row[i]);
        text += byte;
    }
    return text;
}

} // namespace

uint32_t HistoryItemValue(const uint8_t* image, uint8_t rows, int item, uint32_t unknown)
{
    int byte = 0, bit = 0, length = 0;
    // Gives `unknown` when the item has no place in the image or when the row holding its first
    // byte was not read, because the image bytes of such a row mean nothing.
    if (GetDataItemEEPROMInfo(item, &byte, &bit, &length) < 0 || byte < 0 || byte >= kEEPROMBytes ||
        !(rows & (1u << (byte / kEEPROMRowSize))))
        return unknown;
    return HistoryImageField(image, byte, bit, length);
}

std::string HistoryDirectory()
{
    const std::string setting = host::Setting("VXN_HISTORY");
    if (setting == "off")
        return "";
    // The callers append file names directly, so a missing backslash is added here.
    if (!setting.empty())
        return setting.back() == '\\' ? setting : setting + "\\";
    const std::string config = ConfigFilePath;
    const size_t cut = config.rfind('\\');
    return cut == std::string::npos ? "" : config.substr(0, cut + 1) + kHistoryFolder;
}

bool PagerHistoryKept() { return !HistoryDirectory().empty(); }

int KeepPagerHistory()
{
    const std::string directory = HistoryDirectory();
    if (directory.empty())
        return 0;
    // Cleared so that HistoryNotWritten does not quote an error left by an earlier operation.
    errno = 0;
    // Taken before any file access, since a failing one may record a code of its own.
    const int codeBefore = DOSReturnCode;
    if (!current.open) {
        if (!MakeDirectory(directory))
            return HistoryNotWritten(directory, codeBefore);
        current.path = ClaimRecordFile(directory);
        if (current.path.empty())
            return HistoryNotWritten(directory, codeBefore);
        // Starts from default values, so nothing of the previous command's record is carried over;
        // the state is open until ClosePagerHistory changes it.
        current.record = HistoryRecord{};
        current.record.started = uint32_t(dos::time(nullptr));
        current.open = true;
    }
    TakeStates(&current.record);
    if (WriteRecord(current.path, current.record))
        return 0;
    if (!PagerHistoryStates.changed) { // nothing written to the pager yet: no record
        dos::remove(current.path.c_str());
        current.open = false;
    }
    // Once the pager has been changed, the record stays open despite the failure, so
    // ClosePagerHistory tries to write it again.
    return HistoryNotWritten(current.path, codeBefore);
}

void ClosePagerHistory(int result)
{
    if (!current.open)
        return;
    // Cleared before the write, so that the next command claims a new file even if this one cannot
    // be completed.
    current.open = false;
    TakeStates(&current.record);
    current.record.state = HISTORY_CLOSED;
    current.record.ended = uint32_t(dos::time(nullptr));
    // The record holds 16 bits: a result of 40000 is stored as 32767 instead of wrapping to a
    // negative number.
    current.record.result = int16_t(std::clamp(result, -32768, 32767));
    current.record.exitCode = uint8_t(DOSReturnCode);
    if (!WriteRecord(current.path, current.record))
        Diagnose("%s: the pager history could not be completed; it keeps the state before the command",
                 current.path.c_str());
    // Done after the write, so that the record just completed counts towards the limit.
    LetOldestGo(HistoryDirectory());
}

void ComparePagerHistory()
{
    const std::string directory = HistoryDirectory();
    const PagerStates& s = PagerHistoryStates;
    // The serial number is taken from the content after. If it is unknown there is nothing to look
    // up, and the same value as a match would pair the pager with records of unknown pagers.
    const uint32_t serial = HistoryItemValue(s.after, s.rowsAfter, kSerialNumberItem, kHistoryUnknownSerial);
    if (directory.empty() || serial == kHistoryUnknownSerial)
        return;
    const std::vector<long> numbers = HistoryRecordNumbers(directory);
    // Searches from the newest record back. Unreadable records and those of other pagers are
    // skipped, and the first match ends the search.
    for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
        HistoryRecord record;
        std::string error;
        if (!ReadHistoryRecord(HistoryRecordPath(directory, *number), &record, &error) ||
            HistoryItemValue(record.after, record.rowsAfter, kSerialNumberItem, kHistoryUnknownSerial) != serial)
            continue;
        int differing = 0;
        for (int row = 0; row < kEEPROMRows; ++row) {
            const int at = row * kEEPROMRowSize;
            const unsigned bit = 1u << row;
            // A row is compared only when it is known on both sides; one that was not read on
            // either side is no difference.
            if (!(record.rowsAfter & s.rowsAfter & bit) || std::memcmp(record.after + at, s.after + at, kRowBytes) == 0)
                continue;
            ++differing;
            // The row is named by its byte offset in the image, not by its index.
            Diagnose("serial %u: row %d reads %s, history record %08ld left %s", serial, at,
                     RowBytes(s.after + at).c_str(), *number, RowBytes(record.after + at).c_str());
        }
        // Outside command mode the operator also gets one status line with the number of differing
        // rows and the record number.
        if (differing && OperatingMode != COMMAND_MODE) {
            const char* format;
            if (GetTextString(MSG_PAGER_DIFFERS_FROM_HISTORY, &format) == 0) {
                char text[kStatusLineBufferSize];
                FormatText(text, format, {differing, *number});
                ShowStatusText(text, -1);
            }
        }
        // Older records of the same pager are not consulted, since only the latest tells how it
        // was left.
        return;
    }
}
