// The activity log VXN48.LOG: one 73-byte record per programmed pager,
// archived under a dated name after its 999th record; and its display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "core/FileAccess.h"

constexpr int kLogArchiveCount = 999;
// Records shown on a page of the log window.
constexpr int kLogPageLines = 17;
// A displayed line: up to 138 characters and the terminator.
constexpr int kLogLineSize = 139;
// The codes as the line shows them, in their templates with separators.
constexpr size_t kLogServiceCodeSize = 22;
constexpr size_t kLogOptionCodeSize = 30;

// A log record as the program holds it (the file keeps it packed, little-endian).
struct LogRecord {
    uint32_t time; // calendar time, seconds since 1 January 1970
    uint8_t productType;
    uint32_t serialNumber;
    char serviceCode[17];
    char optionCode[25];
    uint32_t frequency;
    uint32_t rics[6]; // items 114 to 119, low three bytes kept
};

void PackLogRecord(const LogRecord& record, uint8_t (&bytes)[kLogRecordSize]);
LogRecord UnpackLogRecord(const uint8_t (&bytes)[kLogRecordSize]);
// The displayed line of a record into line (kLogLineSize bytes), its time
// shown as the local time given, or as the record's time in local time.
void FormatLogLine(const LogRecord& record, const std::tm& local, char* line);
void FormatLogLine(const LogRecord& record, char* line);
void FormatLogCodes(const LogRecord& record, char (&serviceCode)[kLogServiceCodeSize],
                    char (&optionCode)[kLogOptionCodeSize]);

// Appends a record of the read-write data set; archives the log at its 999th record.
int LogData();
// Pages through a log or archive file, newest record first, with the log window.
int ShowLogFile(const char* path);
// Command 12: the log; command 13: an archive the operator chooses.
int LogFileDisplay();
int ArchiveFileDisplay();
