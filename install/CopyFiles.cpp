#include "install/CopyFiles.h"

#include "install/ControlFile.h"
#include "install/Input.h"
#include "install/InstallSettings.h"
#include "install/InstallText.h"
#include "install/Machine.h"
#include "platform/bios/Console.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/DosMemory.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

size_t CopyBufferSize = 0;

namespace {

constexpr int kPathSize = kDirectorySize + kFileNameSize + 4;

uint8_t StaticBuffer[kStaticBufferSize];

struct CopyBuffer {
    uint8_t* data;
    size_t size;
    bool allocated;
};

// The largest buffer from 32768 bytes down, halving while above 256.
CopyBuffer AllocateCopyBuffer()
{
    for (size_t size = kCopyBufferSize; size > kStaticBufferSize; size /= 2) {
        if (void* block = dos::farmalloc(size))
            return {static_cast<uint8_t*>(block), size, true};
    }
    return {StaticBuffer, kStaticBufferSize, false};
}

void ReportPathFailure(int message, const char* path)
{
    Beep();
    Print("\n");
    PrintMessage(message, {path});
    Print("\n");
}

const char* DestinationDirectory(int selector)
{
    switch (selector) {
    case 1: return DatabaseDirectory;
    case 2: return DataFileDirectory;
    case 3: return LogDirectory;
    default: return InstallDirectory;
    }
}

// Clears the attributes of an existing file so that it can be replaced.
void ClearAttributes(const char* path)
{
    dos::find_t found;
    if (dos::_dos_findfirst(path, dos::_A_RDONLY | dos::_A_HIDDEN | dos::_A_SYSTEM, &found) == 0)
        dos::_dos_setfileattr(path, dos::_A_NORMAL);
}

void ShowProgress(int column, int row, int percent)
{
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
        ShowProgress(column, row, length > 0 ? static_cast<int>(copied * 100 / length) : 100);
    }
}

bool CopyOneFile(const FileRecord& record, const CopyBuffer& buffer)
{
    char sourcePath[kPathSize];
    std::snprintf(sourcePath, sizeof sourcePath, "%c:\\%s", SourceDrive, record.sourceName);
    if (record.flags & kFlagLanguageExtension) {
        std::strcat(sourcePath, ".");
        std::strcat(sourcePath, Languages[ChosenLanguage].code);
    }
    char destinationPath[kPathSize];
    std::snprintf(destinationPath, sizeof destinationPath, "%s%s", DestinationDirectory(record.directorySelector),
                  record.destinationName);

    dos::FILE* source = dos::fopen(sourcePath, "rb");
    if (!source) {
        ReportPathFailure(78, sourcePath);
        return false;
    }
    ClearAttributes(destinationPath);
    dos::FILE* destination = dos::fopen(destinationPath, "wb");
    if (!destination) {
        dos::fclose(source);
        ReportPathFailure(77, destinationPath);
        return false;
    }
    PrintMessage(46, {sourcePath, destinationPath});
    Print("\n");
    int column = bios::wherex(), row = bios::wherey();
    PrintMessage(47, {0});
    bool copied = CopyContents(source, destination, buffer, sourcePath, destinationPath, column, row);
    dos::fclose(source);
    if (dos::fclose(destination) != 0 && copied) {
        ReportPathFailure(80, destinationPath);
        copied = false;
    }
    if (!copied)
        return false;
    ShowProgress(column, row, 100);
    Print("\n");
    dos::_dos_setfileattr(destinationPath, static_cast<unsigned>(record.flags & kFlagAttributeMask));
    return true;
}

void PutText(int offset, int size, const char* text)
{
    std::memset(ConfigTemplate + offset, 0, static_cast<size_t>(size));
    std::strncpy(reinterpret_cast<char*>(ConfigTemplate + offset), text, static_cast<size_t>(size));
}

void ReportConfigFailure(int message, const char* path)
{
    char upper[kPathSize];
    size_t i = 0;
    for (; path[i] && i + 1 < sizeof upper; ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[i])));
    upper[i] = '\0';
    Beep();
    PrintMessage(message, {upper});
    Print("\n");
}

} // namespace

bool WriteConfigFile()
{
    char path[kPathSize];
    std::snprintf(path, sizeof path, "%sCONFIG.VXN", InstallDirectory);
    ClearAttributes(path);
    dos::FILE* file = dos::fopen(path, "wb");
    if (!file) {
        ReportConfigFailure(77, path);
        Print("\n");
        return false;
    }
    ConfigTemplate[kConfigLogging] = static_cast<uint8_t>(LoggingEnabled ? 1 : 0);
    PutText(kConfigDatabaseDirectory, kDirectorySize, DatabaseDirectory);
    PutText(kConfigDataFileDirectory, kDirectorySize, DataFileDirectory);
    PutText(kConfigLogDirectory, kDirectorySize, LogDirectory);
    PutText(kConfigInDataFile, kFileNameSize, InDataFilename);
    PutText(kConfigOutDataFile, kFileNameSize, OutDataFilename);
    ConfigTemplate[kConfigDisplayMode] = static_cast<uint8_t>(DisplayMode);
    ConfigTemplate[kConfigComPort] = static_cast<uint8_t>(ComPort ? 1 : 0);
    bool written = dos::fwrite(ConfigTemplate, 1, kConfigSize, file) == kConfigSize;
    written = dos::fclose(file) == 0 && written;
    if (!written) {
        ReportConfigFailure(80, path);
        return false;
    }
    dos::_dos_setfileattr(path, dos::_A_RDONLY | dos::_A_HIDDEN);
    return true;
}

bool CopyAllFiles()
{
    CopyBuffer buffer = AllocateCopyBuffer();
    CopyBufferSize = buffer.size;
    Print("\n");
    int currentDisk = 1;
    bool copied = true;
    for (const FileRecord& record : FileRecords) {
        if (record.diskNumber != currentDisk && (SourceDrive == 'A' || SourceDrive == 'B')) {
            Print("\n");
            PrintMessage(48, {static_cast<int>(record.diskNumber), static_cast<int>(SourceDrive)});
            Print("\n");
            WaitForEnter();
            currentDisk = record.diskNumber;
        }
        copied = CopyOneFile(record, buffer);
        if (!copied)
            break;
    }
    if (buffer.allocated)
        dos::farfree(buffer.data);
    return copied && WriteConfigFile();
}
