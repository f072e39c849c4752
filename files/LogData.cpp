// Appending to the activity log and archiving it after its 999th record.
#include <cstdio>
#include <cstring>

#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/FileAccess.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "files/ActivityLog.h"
#include "platform/dos/DosDate.h"
#include "platform/dos/FailureReason.h"

namespace {

constexpr int kCodeBufferSize = 40; // any string slot and its terminator
constexpr int kPathSize = kDirectorySize + kFilenameSize + 1;

int GetCode(int item, char* code, size_t size)
{
    char text[kCodeBufferSize] = {};
    int result = GetDataItemValue(item, READ_WRITE_DATA_SET, text);
    std::memcpy(code, text, size);
    return result;
}

int BuildRecord(LogRecord* record)
{
    record->time = static_cast<uint32_t>(dos::time(nullptr));
    record->productType = static_cast<uint8_t>(CurrentProductType);
    int result = GetDataItemWord(kSerialNumberItem, READ_WRITE_DATA_SET, &record->serialNumber);
    if (result >= 0)
        result = GetCode(kSVCItem, record->serviceCode, sizeof record->serviceCode);
    if (result >= 0)
        result = GetCode(kPOCItem, record->optionCode, sizeof record->optionCode);
    if (result >= 0)
        result = GetDataItemWord(kFrequencyItem, READ_WRITE_DATA_SET, &record->frequency);
    for (int i = 0; result >= 0 && i < 6; ++i)
        result = GetDataItemWord(kMasterRICItem + i, READ_WRITE_DATA_SET, &record->rics[i]);
    return result;
}

// Writes the record after the last whole record of the log, so that a record
// torn by an interrupted write is replaced rather than misaligning every later
// one; a write that fails part way (a full disk, a file size limit) is cut
// back to that record boundary before the failure is told, so the log holds
// whole records only. The log is held against other stations sharing the
// directory from its length to the commit at the close, so none overwrites
// another's record. A log with more hard links than allowed is not written.
// Returns the number of records in the log, or -1 when it was not written.
long AppendRecord(const char* path, const uint8_t (&bytes)[kLogRecordSize])
{
    dos::FILE* log = fsopenAlias(path, "r+b", dos::_SH_DENYWR);
    if (!log && !GaveUpOnCriticalError()) // not there yet: started here (a refused drive is asked about once)
        log = fsopenAlias(path, "a+b", dos::_SH_DENYWR);
    if (!log)
        return -1;
    const int handle = dos::fileno(log);
    long length = filelengthAlias(handle);
    long whole = length - length % kLogRecordSize;
    bool written = length >= 0 && !LogLinksRefused(dos::HardLinks(handle)) && fseekAlias(log, whole, SEEK_SET) == 0;
    if (written && fwriteAlias(bytes, kLogRecordSize, 1, log) != 1) {
        dos::chsize(handle, whole);
        written = false;
    }
    if (fcloseAlias(log) != 0 || !written)
        return -1;
    return whole / kLogRecordSize + 1;
}

// The first archive name of today that is not taken; false when all nine are
// taken or the search fails.
bool FindArchiveName(char (&path)[kPathSize])
{
    dos::dosdate_t today;
    dos::_dos_getdate(&today);
    for (char sequence = '1'; sequence <= '9'; ++sequence) {
        std::snprintf(path, sizeof path, "%sP%02d%02d%02d%c%s", LogFileDirectory, static_cast<int>(today.year % 100),
                      static_cast<int>(today.month), static_cast<int>(today.day), sequence, ".ARC");
        dos::find_t found;
        int search = findfirstAlias(path, &found, dos::_A_NORMAL);
        if (search == RESULT_SEARCH_CRITICAL_ERROR)
            return false;
        if (search != 0)
            return true;
    }
    return false;
}

int ArchiveLog(const char* logPath)
{
    char archivePath[kPathSize];
    bool named = FindArchiveName(archivePath);
    dos::ClearFailureReason();
    if (!named || renameAlias(logPath, archivePath) != 0) {
        if (named)
            RecordExitCode(FILE_IO_ERROR);
        DiagnoseFileFailure(logPath, named ? "cannot be renamed to its archive name" : "no archive name is free today");
        ReportWarning(MSG_LOG_NOT_ARCHIVED, 0);
        return RESULT_REPORTED;
    }
    // Created without truncating: another station may have started it already.
    dos::ClearFailureReason();
    dos::FILE* log = fopenAlias(logPath, "a+b");
    if (!log) {
        RecordExitCode(FILE_IO_ERROR);
        DiagnoseFileFailure(logPath, "the new log cannot be created after archiving");
        return RESULT_FILE_IO;
    }
    fcloseAlias(log);
    LogCount = 0;
    return 0;
}

} // namespace

int LogData()
{
    if (LoggingEnabled == 0)
        return 0;
    LogRecord record{};
    int result = BuildRecord(&record);
    if (result < 0)
        return result;
    uint8_t bytes[kLogRecordSize];
    PackLogRecord(record, bytes);

    char logPath[kPathSize];
    std::snprintf(logPath, sizeof logPath, "%s%s", LogFileDirectory, LogFilename);
    dos::ClearFailureReason();
    long count = AppendRecord(logPath, bytes);
    if (count < 0) {
        RecordExitCode(FILE_IO_ERROR);
        DiagnoseFileFailure(logPath, "the log record was not written");
        return RESULT_FILE_IO;
    }
    LogCount = static_cast<int>(count);
    return LogCount < kLogArchiveCount ? 0 : ArchiveLog(logPath);
}
