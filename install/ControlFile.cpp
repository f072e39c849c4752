/*
 * Reads the installer's control file in two stages over one open stream. ReadControlFile fills the
 * language and file tables and, on success, leaves the stream standing just before the message
 * blocks. LoadLanguageMessages goes on from that position, copies one language's block into
 * InstallMessages and closes the stream, so each load needs a successful ReadControlFile before
 * it. Tables and messages may be partly filled after a failure and are complete only when the
 * result is OK.
 */
#include "install/ControlFile.h"

#include "install/InstallText.h"
#include "install/NameRule.h"
#include "platform/dos/DosFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

LanguageEntry Languages[kMaxLanguages];
int LanguageCount = 0;
std::vector<FileRecord> FileRecords;

namespace {

dos::FILE* ControlStream = nullptr;

// Reads one physical line without its line end. False at the end of the file
// or for a line longer than 81 characters.
bool ReadRawLine(char* line)
{
    // Room for the longest accepted text, kControlLineSize - 1 characters, plus CR, LF and the
    // terminating NUL.
    char buffer[kControlLineSize + 2];
    if (!ControlStream || !dos::fgets(buffer, sizeof buffer, ControlStream))
        return false;
    size_t length = std::strlen(buffer);
    bool ended = length > 0 && buffer[length - 1] == '\n';
    if (ended)
        buffer[--length] = '\0';
    if (length > 0 && buffer[length - 1] == '\r')
        buffer[--length] = '\0';
    // The last line of the file may lack its line end; anywhere else a missing one means that the
    // rest of the line is still unread.
    if (!ended && !dos::feof(ControlStream))
        return false; // longer than a line may be
    // Without a CR, a text one or two characters too long still fits the buffer, so the length is
    // checked again before the copy.
    if (length >= kControlLineSize)
        return false;
    std::memcpy(line, buffer, length + 1);
    return true;
}

bool IsBlankLine(const char* line) { return line[std::strspn(line, " \t")] == '\0'; }

// The next line that is neither a comment ('*') nor blank, trimmed.
bool ReadNextLine(char* line)
{
    char raw[kControlLineSize];
    // A star makes a comment only in the first column; after leading blanks it is data.
    do {
        if (!ReadRawLine(raw))
            return false;
    } while (raw[0] == '*' || IsBlankLine(raw));
    const char* start = raw + std::strspn(raw, " \t");
    size_t length = std::strlen(start);
    while (length > 0 && (start[length - 1] == ' ' || start[length - 1] == '\t'))
        --length;
    std::memcpy(line, start, length);
    line[length] = '\0';
    return true;
}

// The next line as a 16-bit integer in C notation, nothing else on the line.
bool ReadNumber(long* value)
{
    char line[kControlLineSize];
    if (!ReadNextLine(line))
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 takes 0x10 as 16 and 010 as 8. The range is that of a signed short, so 0xFFFF is
    // refused, not read as -1.
    long number = std::strtol(line, &end, 0);
    if (end == line || *end != '\0' || errno == ERANGE || number < -32768 || number > 32767)
        return false;
    *value = number;
    return true;
}

bool ReadFileName(char* name)
{
    char line[kControlLineSize];
    if (!ReadNextLine(line) || std::strlen(line) >= kDosNameSize || !IsValidDosName(line))
        return false;
    std::strcpy(name, line);
    return true;
}

bool ReadFileRecord(FileRecord* record)
{
    long disk, selector, flags;
    if (!ReadFileName(record->sourceName) || !ReadFileName(record->destinationName) || !ReadNumber(&disk) ||
        !ReadNumber(&selector) || !ReadNumber(&flags))
        return false;
    record->diskNumber = static_cast<short>(disk);
    record->directorySelector = static_cast<short>(selector);
    record->flags = static_cast<short>(flags);
    return true;
}

// Message texts write a line feed as the two characters \n.
void ExpandLineFeeds(char* text)
{
    // Works in place: two characters become one, so the write position never overtakes the read
    // position.
    char* out = text;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '\\' && p[1] == 'n') {
            *out++ = '\n';
            ++p;
        } else {
            *out++ = *p;
        }
    }
    *out = '\0';
}

// Only three characters count, so a header line may carry more text after the code.
bool StartsWithCode(const char* line, const char* code) { return std::strncmp(line, code, 3) == 0; }

ControlFileResult ReadTables()
{
    long count;
    if (!ReadNumber(&count) || count < 1)
        return ControlFileResult::MALFORMED;
    // Checked before the loop, which would otherwise write past the end of Languages.
    if (count > kMaxLanguages)
        return ControlFileResult::TOO_MANY_LANGUAGES;
    LanguageCount = static_cast<int>(count);
    for (int i = 0; i < LanguageCount; ++i) {
        char line[kControlLineSize];
        long codePage;
        if (!ReadNextLine(line) || std::strlen(line) < 3 || !ReadNumber(&codePage))
            return ControlFileResult::MALFORMED;
        std::memcpy(Languages[i].code, line, 3);
        Languages[i].code[3] = '\0';
        Languages[i].codePage = static_cast<int>(codePage);
    }

    long files;
    if (!ReadNumber(&files) || files < 0)
        return ControlFileResult::MALFORMED;
    FileRecords.assign(static_cast<size_t>(files), FileRecord{});
    for (FileRecord& record : FileRecords) {
        if (!ReadFileRecord(&record))
            return ControlFileResult::MALFORMED;
    }

    // The menu texts must follow in the order of the language list above, each group headed by its
    // code.
    for (int i = 0; i < LanguageCount; ++i) {
        char line[kControlLineSize];
        if (!ReadNextLine(line) || !StartsWithCode(line, Languages[i].code) || !ReadNextLine(Languages[i].menuText) ||
            !ReadNextLine(Languages[i].confirmText))
            return ControlFileResult::MALFORMED;
    }
    return ControlFileResult::OK;
}

} // namespace

ControlFileResult ReadControlFile(const char* path)
{
    CloseControlFile();
    LanguageCount = 0;
    FileRecords.clear();
    ControlStream = dos::fopen(path, "rt");
    if (!ControlStream)
        return ControlFileResult::MISSING;
    ControlFileResult result = ReadTables();
    if (result != ControlFileResult::OK)
        CloseControlFile();
    return result;
}

// The blocks can only be read in sequence: for language 2, blocks 0 and 1 are read and dropped,
// and only the header of block 2 is compared with its code.
ControlFileResult LoadLanguageMessages(int language)
{
    bool complete = language >= 0 && language < LanguageCount;
    for (int i = 0; complete && i <= language; ++i) {
        char header[kControlLineSize];
        complete = ReadNextLine(header) && (i < language || StartsWithCode(header, Languages[i].code));
        for (int n = 0; complete && n < kMessageCount; ++n) {
            char line[kControlLineSize];
            // Read raw, because blank lines and lines starting with a star count as messages here;
            // one line too many or too few would shift all that follow.
            complete = ReadRawLine(line);
            if (complete && i == language) {
                ExpandLineFeeds(line);
                std::strcpy(InstallMessages[n], line);
            }
        }
    }
    CloseControlFile();
    return complete ? ControlFileResult::OK : ControlFileResult::MALFORMED;
}

void CloseControlFile()
{
    if (ControlStream)
        dos::fclose(ControlStream);
    // The null pointer makes a second close do nothing and lets a later read fail cleanly.
    ControlStream = nullptr;
}
