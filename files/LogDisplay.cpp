// Paging through the log or an archive in the log window, newest record on
// the top line, 17 records a page.
#include <cstring>
#include <string>

#include "core/Configuration.h"
#include "core/FileAccess.h"
#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "files/ActivityLog.h"
#include "platform/bios/Console.h"
#include "platform/bios/KeyCodes.h"
#include "platform/dos/DosMemory.h"

namespace {

constexpr int kMessageColumn = 2;
constexpr int kMessageRow = 12;
constexpr char kArchivePattern[] = "P???????.ARC";

// Changes the letters a to z only. The result is for display; the file is opened under the path as
// given.
std::string UpperCase(const char* text)
{
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Shows the message in the empty log window and keeps it until Esc closes it.
int ShowNothing(int message, const std::string& path)
{
    const char* text;
    GetTextString(message, &text);
    char composed[kLogLineSize];
    FormatText(composed, text, {path.c_str()});
    bios::gotoxy(kMessageColumn, kMessageRow);
    bios::cputs(composed);
    // A page of null lines, so DisplayLogPage gets no record text while it waits for a key.
    char* noLines[kLogPageLines] = {};
    int key;
    do
        key = Hooks.DisplayLogPage(noLines);
    while (key >= 0 && key != KEY_ESCAPE);
    return key < 0 ? key : RESULT_REPORTED;
}

// Formats the page size records that end with record `end` (1-based), the
// newest into the top line.
void LoadPage(dos::FILE* file, long end, int pageSize, char** lines)
{
    uint8_t records[kLogPageLines][kLogRecordSize];
    size_t read = 0;
    if (fseekAlias(file, (end - pageSize) * kLogRecordSize, SEEK_SET) == 0)
        read = freadAlias(records, kLogRecordSize, static_cast<size_t>(pageSize), file);
    // Emptied first, so a failed seek or a short read leaves blank lines instead of the previous
    // page.
    for (int i = 0; i < pageSize; ++i)
        lines[i][0] = '\0';
    for (size_t i = 0; i < read; ++i)
        FormatLogLine(UnpackLogRecord(records[i]), lines[pageSize - 1 - static_cast<int>(i)]);
}

int PageThrough(dos::FILE* file, long records, int pageSize, char** lines)
{
    // `end` is the newest record wanted and `shown` the newest on display; the file is read again
    // only when they differ.
    long end = records;
    long shown = 0;
    bool reload = true;
    for (;;) {
        if (reload) {
            shown = end;
            LoadPage(file, end, pageSize, lines);
        }
        int key = Hooks.DisplayLogPage(lines);
        if (key < 0 || key == KEY_ESCAPE)
            return key < 0 ? key : 0;
        // Page Up goes towards newer records and stops at the last one. A log that fits on one
        // page ignores both paging keys.
        if (records > kLogPageLines && key == KEY_PAGE_UP)
            end = shown + kLogPageLines < records ? shown + kLogPageLines : records;
        // Page Down stops where the oldest page is still full. With 40 records the end goes from
        // 40 to 23 and then to 17, not 6; Page Up from there gives 34 and 40.
        if (records > kLogPageLines && key == KEY_PAGE_DOWN)
            end = shown - kLogPageLines > kLogPageLines ? shown - kLogPageLines : kLogPageLines;
        reload = end != shown;
    }
}

} // namespace

int ShowLogFile(const char* path)
{
    std::string upper = UpperCase(path);
    int result = Hooks.CreateLogWindow(upper.c_str());
    if (result < 0)
        return result;
    dos::FILE* file = fopenAlias(path, "rb");
    long length = file ? filelengthAlias(dos::fileno(file)) : -1;
    // The division drops an incomplete record at the end. A file that is missing, empty or of
    // unknown length counts as having no records.
    long records = length > 0 ? length / kLogRecordSize : 0;
    int pageSize = records < kLogPageLines ? static_cast<int>(records) : kLogPageLines;
    // One block holds the text of all lines. It stays null both without records and when memory
    // runs out; the record count tells the two apart below.
    char* block = records > 0 ? static_cast<char*>(dos::farmalloc(static_cast<size_t>(pageSize) * kLogLineSize))
                              : nullptr;
    if (!block) {
        result = ShowNothing(records > 0 ? MSG_CANNOT_READ : MSG_NO_RECORDS, upper);
    } else {
        char* lines[kLogPageLines] = {};
        for (int i = 0; i < pageSize; ++i)
            lines[i] = block + i * kLogLineSize;
        result = PageThrough(file, records, pageSize, lines);
        dos::farfree(block);
    }
    if (file)
        fcloseAlias(file);
    return result;
}

int LogFileDisplay()
{
    if (LoggingEnabled == 0) {
        ReportError(MSG_LOGGING_OFF, DOSReturnCode);
        return RESULT_REPORTED;
    }
    return ShowLogFile((std::string(LogFileDirectory) + LogFilename).c_str());
}

int ArchiveFileDisplay()
{
    if (LoggingEnabled == 0) {
        ReportError(MSG_LOGGING_OFF, DOSReturnCode);
        return RESULT_REPORTED;
    }
    char* name = nullptr;
    int result = Hooks.SelectFile((std::string(LogFileDirectory) + kArchivePattern).c_str(), &name);
    if (result < 0)
        return result;
    // Nothing was selected, so no log window is created.
    if (!name)
        return RESULT_REPORTED;
    return ShowLogFile((std::string(LogFileDirectory) + name).c_str());
}
