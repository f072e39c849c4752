/*
 * Keeps a record of the files about to be put in place, so that an installation that stopped
 * halfway can be finished later. WriteJournal fills a temporary file and gives it the journal's
 * name once it is closed; CompleteInterruptedInstallation reads it back, puts the remaining copies
 * in place and removes it. The header and the file lines are checked before a file is moved.
 * InstallDirectory must be set first, since the journal's path is built from it.
 */
#include "install/Journal.h"

#include "install/InstallText.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kJournalName[] = "VXNINST.JNL";
constexpr char kJournalTemporary[] = "VXNIJNL.$$$";
constexpr char kHeader[] = "VXN48 INSTALLATION JOURNAL";
constexpr unsigned kAttributeBits = dos::_A_RDONLY | dos::_A_HIDDEN | dos::_A_SYSTEM;
// Two paths of kPathSize - 1 characters, one attribute digit, two blanks, CR LF and the terminator
// need 2 * kPathSize + 4.
constexpr int kLineSize = 2 * kPathSize + 8;

std::string JournalPath() { return std::string(InstallDirectory) + kJournalName; }

bool WriteLines(dos::FILE* stream, const std::vector<StagedFile>& staged)
{
    bool written = dos::fputs(kHeader, stream) == 0 && dos::fputs("\r\n", stream) == 0;
    for (const StagedFile& file : staged) {
        char line[kLineSize];
        std::snprintf(line, sizeof line, "%u %s %s\r\n", file.attributes, file.temporary, file.destination);
        // After a failed write the remaining lines are skipped and the result stays false.
        written = written && dos::fputs(line, stream) == 0;
    }
    return written;
}

// The directory part of a DOS path, up to its last backslash.
std::string DirectoryOf(const char* path)
{
    // C:\VXN48\LOG\VXNI0003.$$$ gives C:\VXN48\LOG\; a path without a backslash gives an empty
    // text, which ParseLine refuses.
    const char* last = std::strrchr(path, '\\');
    return last ? std::string(path, static_cast<size_t>(last - path + 1)) : std::string();
}

bool IsTemporaryName(const char* path)
{
    size_t length = std::strlen(path);
    return length > 4 && std::strcmp(path + length - 4, ".$$$") == 0;
}

// One file line; false when it is not one this installer writes (a copy
// put anywhere but beside its destination is never renamed).
bool ParseLine(const char* line, StagedFile& file)
{
    // The width leaves room for the terminator. The last %c must take the line feed directly after
    // the destination, so a line that was cut short or has text added is refused.
    const std::string path = "%" + std::to_string(kPathSize - 1) + "s";
    const std::string format = "%u " + path + " " + path + "%c";
    char end = 0;
    if (std::sscanf(line, format.c_str(), &file.attributes, file.temporary, file.destination, &end) != 4 || end != '\n')
        return false;
    file.config = false;
    return (file.attributes & ~kAttributeBits) == 0 && IsTemporaryName(file.temporary) &&
           !DirectoryOf(file.temporary).empty() && DirectoryOf(file.temporary) == DirectoryOf(file.destination);
}

bool ReadJournal(const std::string& path, std::vector<StagedFile>& staged)
{
    // Text mode turns CR LF into the single line feed that the header comparison and ParseLine
    // expect.
    dos::FILE* stream = dos::fopen(path.c_str(), "rt");
    if (!stream)
        return false;
    char line[kLineSize];
    bool valid = dos::fgets(line, sizeof line, stream) && std::strcmp(line, (std::string(kHeader) + "\n").c_str()) == 0;
    while (valid && dos::fgets(line, sizeof line, stream)) {
        StagedFile file{};
        valid = ParseLine(line, file);
        // A refused line is added as well, but the false result makes the caller drop the whole
        // list.
        staged.push_back(file);
    }
    // fgets also ends the loop on a read error, which must not pass for a complete list.
    valid = valid && !dos::ferror(stream);
    dos::fclose(stream);
    return valid;
}

bool Exists(const char* path)
{
    unsigned attributes = 0;
    return dos::_dos_getfileattr(path, &attributes) == 0;
}

} // namespace

bool WriteJournal(const std::vector<StagedFile>& staged)
{
    const std::string temporary = std::string(InstallDirectory) + kJournalTemporary;
    const std::string journal = JournalPath();
    // Without a stream both the writing and the close are skipped, and control falls through to
    // the removal and the report.
    dos::FILE* stream = CreateTemporary(temporary.c_str());
    bool written = stream && WriteLines(stream, staged);
    // The close commits the journal before it takes its name.
    written = stream && dos::fclose(stream) == 0 && written;
    if (written && dos::ReplaceFile(temporary.c_str(), journal.c_str()) == 0)
        return true;
    RemoveTemporary(temporary.c_str());
    ReportPathFailure(80, journal.c_str());
    return false;
}

void RemoveJournal() { dos::remove(JournalPath().c_str()); }

void CompleteInterruptedInstallation()
{
    const std::string journal = JournalPath();
    if (!Exists(journal.c_str()))
        return;
    std::vector<StagedFile> staged;
    if (!ReadJournal(journal, staged)) {
        Beep();
        PrintError("\nThe installation journal %s cannot be read: the installation in that directory may be "
                   "incomplete.\n",
                   {journal.c_str()});
        return;
    }
    for (const StagedFile& file : staged) {
        // A copy that is gone was already put in place by an earlier run, so it is passed over.
        if (Exists(file.temporary) && !PutFileInPlace(file)) {
            ReportPathFailure(80, file.destination);
            return;
        }
    }
    RemoveJournal();
    PrintFormatted("\nThe installation in %s that was cut short is now complete.\n", {InstallDirectory});
}
