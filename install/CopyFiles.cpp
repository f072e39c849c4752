/*
 * Copies the listed files under temporary names beside their destinations, stages the
 * configuration file the same way, then puts the whole set in place under cover of a journal.
 * CopyAllFiles drives the run: it picks one buffer, hands the records in list order to CopyOneFile
 * and ends with StageConfigFile and PutInPlace. The shared list stagedFiles tells which copies
 * exist under a temporary name, so that a failure before the journal is written can delete them
 * and leave the old files alone. The settings, FileRecords and the message table must be filled
 * before the call.
 */
#include "install/CopyFiles.h"

#include "install/ControlFile.h"
#include "install/Input.h"
#include "install/InstallSettings.h"
#include "install/InstallText.h"
#include "install/Journal.h"
#include "install/Machine.h"
#include "install/StagedFiles.h"
#include "platform/bios/Console.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/DosMemory.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

size_t CopyBufferSize = 0;

namespace {

uint8_t StaticBuffer[kStaticBufferSize];

struct CopyBuffer {
    uint8_t* data;
    size_t size;
    // Tells CopyAllFiles whether data came from farmalloc; StaticBuffer must not reach farfree.
    bool allocated;
};

// The largest buffer from 32768 bytes down, halving while above 256.
CopyBuffer AllocateCopyBuffer()
{
    // Tries 32768, 16384, 8192, 4096, 2048, 1024 and 512 bytes; at 256 the loop ends, as the
    // static buffer offers that much without an allocation.
    for (size_t size = kCopyBufferSize; size > kStaticBufferSize; size /= 2) {
        if (void* block = dos::farmalloc(size))
            return {static_cast<uint8_t*>(block), size, true};
    }
    return {StaticBuffer, kStaticBufferSize, false};
}

const char* DestinationDirectory(int selector)
{
    // The callers append a file name directly, so the directories must end with a backslash.
    switch (selector) {
    case 1: return DatabaseDirectory;
    case 2: return DataFileDirectory;
    case 3: return LogDirectory;
    default: return InstallDirectory;
    }
}

bool IsDirectory(const char* path)
{
    // A path whose attributes cannot be read counts as no directory, so a destination that does
    // not exist yet passes.
    unsigned attributes = 0;
    return dos::_dos_getfileattr(path, &attributes) == 0 && (attributes & dos::_A_SUBDIR);
}

// The temporary names: VXNI0001.$$$, VXNI0002.$$$ ... in the destination's directory.
void NameTemporary(StagedFile& staged, const char* directory, size_t number)
{
    // Four letters and four digits fill the eight characters of a DOS name; the modulo keeps the
    // number from growing to a fifth digit.
    std::snprintf(staged.temporary, sizeof staged.temporary, "%sVXNI%04u.$$$", directory,
                  static_cast<unsigned>(number % 10000));
}

// The copies of the installation under way, until they are put in place.
std::vector<StagedFile> stagedFiles;

void RemoveStaged()
{
    for (const StagedFile& file : stagedFiles)
        RemoveTemporary(file.temporary);
    // With the list emptied, a second call finds nothing to remove.
    stagedFiles.clear();
}

void ShowProgress(int column, int row, int percent)
{
    // Goes back to the remembered position so that the new percentage overwrites the last one.
    bios::gotoxy(column, row);
    PrintMessage(47, {percent});
}

bool CopyContents(dos::FILE* source, dos::FILE* destination, const CopyBuffer& buffer, const char* sourcePath,
                  const char* destinationPath, int column, int row)
{
    long length = dos::filelength(dos::fileno(source));
    long long copied = 0;
    for (;;) {
        size_t got = dos::fread(buffer.data, 1, buffer.size, source);
        // A short read means either the end of the file or an error, and ferror tells them apart.
        // At the end the remaining bytes are still written, and the next read returns 0.
        if (got < buffer.size && dos::ferror(source)) {
            ReportPathFailure(79, sourcePath);
            return false;
        }
        if (got == 0)
            return true;
        if (dos::fwrite(buffer.data, 1, got, destination) != got) {
            ReportPathFailure(80, destinationPath);
            return false;
        }
        copied += static_cast<long long>(got);
        // A file of 98304 bytes with a 32768-byte buffer shows 33, 66 and 100. The 64-bit count
        // keeps the product from overflowing a 32-bit long, and a length of zero or less is not
        // divided by.
        ShowProgress(column, row, length > 0 ? static_cast<int>(copied * 100 / length) : 100);
    }
}

bool CopyOneFile(const FileRecord& record, const CopyBuffer& buffer, std::vector<StagedFile>& staged)
{
    char sourcePath[kPathSize];
    std::snprintf(sourcePath, sizeof sourcePath, "%c:\\%s", SourceDrive, record.sourceName);
    // The extension applies to the source alone: README with the code ENG is read from
    // A:\README.ENG, while the destination name is taken from the record as it stands.
    if (record.flags & kFlagLanguageExtension) {
        std::strcat(sourcePath, ".");
        std::strcat(sourcePath, Languages[ChosenLanguage].code);
    }
    StagedFile file{};
    const char* directory = DestinationDirectory(record.directorySelector);
    char* destinationPath = file.destination;
    std::snprintf(destinationPath, sizeof file.destination, "%s%s", directory, record.destinationName);
    // The file is not in the list yet, hence the 1 added: the first copy becomes VXNI0001.$$$.
    NameTemporary(file, directory, staged.size() + 1);
    file.attributes = static_cast<unsigned>(record.flags & kFlagAttributeMask);

    dos::FILE* source = dos::fopen(sourcePath, "rb");
    if (!source) {
        ReportPathFailure(78, sourcePath);
        return false;
    }
    // A directory bearing the destination's name could not be replaced by the copy, so it is
    // refused before a temporary file is created.
    dos::FILE* destination = IsDirectory(destinationPath) ? nullptr : CreateTemporary(file.temporary);
    if (!destination) {
        dos::fclose(source);
        ReportPathFailure(77, destinationPath);
        return false;
    }
    PrintMessage(46, {sourcePath, destinationPath});
    Print("\n");
    int column = bios::wherex(), row = bios::wherey();
    PrintMessage(47, {0});
    staged.push_back(file); // removed again if anything fails
    bool copied = CopyContents(source, destination, buffer, sourcePath, destinationPath, column, row);
    // Both streams are closed whatever CopyContents returned. In the next condition fclose stands
    // first so that a failed copy does not skip it, and copied second so that one failure is not
    // reported twice.
    dos::fclose(source);
    // The close commits the copy: a failure there is a failed write.
    if (dos::fclose(destination) != 0 && copied) {
        ReportPathFailure(80, destinationPath);
        copied = false;
    }
    if (!copied)
        return false;
    // An empty file shows no progress inside the loop and gets its 100 here.
    ShowProgress(column, row, 100);
    Print("\n");
    return true;
}

void PutText(int offset, int size, const char* text)
{
    // Clears what the template held in the field. The settings have the same sizes as their
    // fields, 80 and 13, so a terminated text leaves a zero at the end.
    std::memset(ConfigTemplate + offset, 0, static_cast<size_t>(size));
    std::strncpy(reinterpret_cast<char*>(ConfigTemplate + offset), text, static_cast<size_t>(size));
}

// Writes CONFIG.VXN under a temporary name, to be put in place last.
bool StageConfigFile(std::vector<StagedFile>& staged)
{
    StagedFile file{};
    std::snprintf(file.destination, sizeof file.destination, "%sCONFIG.VXN", InstallDirectory);
    std::snprintf(file.temporary, sizeof file.temporary, "%sVXNICFG.$$$", InstallDirectory);
    file.attributes = dos::_A_RDONLY | dos::_A_HIDDEN;
    file.config = true;
    dos::FILE* stream = IsDirectory(file.destination) ? nullptr : CreateTemporary(file.temporary);
    if (!stream) {
        ReportDestinationFailure(77, file);
        Print("\n");
        return false;
    }
    // Listed before the first write, so that RemoveStaged also takes a half-written file.
    staged.push_back(file);
    // The fields filled from here on cover bytes 2 to 270 without a gap (3 + 80 = 83, 83 + 80 =
    // 163, 163 + 80 = 243, 243 + 13 = 256, 256 + 13 = 269).
    ConfigTemplate[kConfigLogging] = static_cast<uint8_t>(LoggingEnabled ? 1 : 0);
    PutText(kConfigDatabaseDirectory, kDirectorySize, DatabaseDirectory);
    PutText(kConfigDataFileDirectory, kDirectorySize, DataFileDirectory);
    PutText(kConfigLogDirectory, kDirectorySize, LogDirectory);
    PutText(kConfigInDataFile, kFileNameSize, InDataFilename);
    PutText(kConfigOutDataFile, kFileNameSize, OutDataFilename);
    ConfigTemplate[kConfigDisplayMode] = static_cast<uint8_t>(DisplayMode);
    ConfigTemplate[kConfigComPort] = static_cast<uint8_t>(ComPort ? 1 : 0);
    bool written = dos::fwrite(ConfigTemplate, 1, kConfigSize, stream) == kConfigSize;
    written = dos::fclose(stream) == 0 && written;
    if (!written)
        ReportDestinationFailure(80, file);
    return written;
}

// Puts the staged files in the places of the old ones, in order, each in one
// step and with its attributes, between writing the journal and removing
// it. Once the journal is there, a failure leaves it and the copies for the
// next installation to finish.
bool PutInPlace()
{
    // Nothing has been replaced yet, so the copies can still be dropped.
    if (!WriteJournal(stagedFiles)) {
        RemoveStaged();
        return false;
    }
    std::vector<StagedFile> staged;
    // From here the journal refers to the copies: RemoveUnfinishedCopies must find an empty list,
    // or it would delete files the next installation needs.
    staged.swap(stagedFiles); // no longer the installation's to remove
    for (const StagedFile& file : staged) {
        if (!PutFileInPlace(file)) {
            ReportDestinationFailure(80, file);
            Print("The installation is not complete: start the installation utility again to complete it.\n");
            return false;
        }
    }
    RemoveJournal();
    return true;
}

} // namespace

void RemoveUnfinishedCopies() { RemoveStaged(); }

bool CopyAllFiles()
{
    CopyBuffer buffer = AllocateCopyBuffer();
    CopyBufferSize = buffer.size;
    Print("\n");
    // Disk 1 is taken to be in the drive at the start. Records for disks 1, 1, 2, 1 prompt twice,
    // so the list order decides how often disks are changed.
    int currentDisk = 1;
    // With an empty file list this stays true, and the configuration file alone is installed.
    bool copied = true;
    stagedFiles.clear();
    std::vector<StagedFile>& staged = stagedFiles;
    for (const FileRecord& record : FileRecords) {
        if (record.diskNumber != currentDisk && (SourceDrive == 'A' || SourceDrive == 'B')) {
            Print("\n");
            PrintMessage(48, {static_cast<int>(record.diskNumber), static_cast<int>(SourceDrive)});
            Print("\n");
            WaitForEnter();
            currentDisk = record.diskNumber;
        }
        copied = CopyOneFile(record, buffer, staged);
        if (!copied)
            break;
    }
    if (buffer.allocated)
        dos::farfree(buffer.data);
    // The configuration last: an installation that stops before has none new.
    if (copied && StageConfigFile(staged))
        return PutInPlace();
    RemoveStaged();
    return false;
}
