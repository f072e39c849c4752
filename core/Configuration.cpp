#include "core/Configuration.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/Diagnostics.h"
#include "core/FileAccess.h"
#include "core/MessageFormat.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "platform/bios/Console.h"
#include "platform/dos/DosFile.h"
#include "platform/dos/FailureReason.h"
#include "platform/host/Medium.h"
#include "platform/host/Settings.h"

const char* ConfigDataFile = "CONFIG.VXN";
char ConfigFilePath[kDirectorySize + kFilenameSize];
int LoggingEnabled;
char DatabaseFileDirectory[kDirectorySize] = "C:\\";
char DataFileDirectory[kDirectorySize] = "C:\\";
char LogFileDirectory[kDirectorySize] = "C:\\";
char InDataFilename[kFilenameSize] = "INFILE.DAT";
char OutDataFilename[kFilenameSize] = "OUTFILE.DAT";
int DisplayMode;
int ComPort;

namespace {

// The journal of vxninst: beside CONFIG.VXN while an installation puts its
// files in place, so the files may be a mix of two installations.
constexpr char kInstallationJournal[] = "VXNINST.JNL";

// The program's own directory (ending with a backslash), then the file name.
std::string ProgramDirectoryFile(const char* name)
{
    std::string program = host::ProgramDosPath();
    size_t cut = program.rfind('\\');
    return (cut == std::string::npos ? std::string() : program.substr(0, cut + 1)) + name;
}

void PrintInteractive(const char* text)
{
    if (OperatingMode == INTERACTIVE_MODE)
        bios::cputs(text);
}

// Says how to make the station whose CONFIG.VXN is missing: with the
// installer of the medium that came with the program, when there is one, and
// the serial line of the optical interface, or the simulated pager.
void TellHowToMakeAStation()
{
    const std::string medium = host::InstallationMediumDirectory();
    const std::string where = medium.empty() ? "of the installation medium" : "of the medium in " + medium;
    std::string text = "No station in " + host::ProgramDirectory() +
                       ":\nits CONFIG.VXN lies beside its VXNTOOL.EXE.\nMake one with VXNINST.EXE " + where +
                       ";\nVXN_COM1 is the optical interface's serial line, or sim for a simulated pager" +
                       (medium.empty() ? ".\n" : ":\n");
    for (const char* line : {"/dev/ttyUSB0", "sim"})
        if (!medium.empty())
            text += "    cd " + medium + " && VXN_COM1=" + line + " ./VXNINST.EXE\n";
    text += "then start the station's own VXNTOOL.EXE with the same VXN_COM1 (vxninst(1)).\n";
    PrintInteractive(text.c_str());
    Diagnose("%s: configuration file not found; make a station with VXNINST.EXE %s", ConfigFilePath, where.c_str());
}

// CONFIG.VXN names a FIFO, a device, a socket or a directory: the station
// refuses it as a configuration file that cannot be opened (24).
int RefuseSpecialFile()
{
    const std::string text = std::string("Error - ") + ConfigFilePath + " is " + dos::SpecialFileKind(ConfigFilePath) +
                             ", not a configuration data file. Unable to continue\n";
    PrintInteractive(text.c_str());
    RecordExitCode(CONFIGURATION_FILE_NOT_FOUND);
    Diagnose("%s: is %s, not a file", ConfigFilePath, dos::SpecialFileKind(ConfigFilePath));
    return RESULT_CONFIG_FILE_NOT_FOUND;
}

// The configuration file is there but cannot be opened (no file handle left,
// no permission): said with the host's reason, never as a missing station.
int CannotOpen()
{
    PrintInteractive("Error - Cannot read configuration data file. Unable to continue\n");
    RecordExitCode(FILE_IO_ERROR);
    DiagnoseFileFailure(ConfigFilePath, "cannot be opened");
    return RESULT_CONFIG_FILE_INVALID;
}

int ReadFailure()
{
    // In both modes: a start that cannot continue never ends with success.
    PrintInteractive("Error - Cannot read configuration data file. Unable to continue\n");
    RecordExitCode(FILE_IO_ERROR);
    Diagnose("%s: cannot be read (too short, or a marker or user group out of place)", ConfigFilePath);
    return RESULT_CONFIG_FILE_INVALID;
}

bool ReadByte(dos::FILE* file, int& value)
{
    uint8_t byte;
    // On a short read the value is left as it was.
    if (freadAlias(&byte, 1, 1, file) != 1)
        return false;
    value = byte;
    return true;
}

// Text fields are stored with their terminator; one that lacks it is cut at
// the field's end so that it can never run into the next global.
bool ReadText(dos::FILE* file, char* field, size_t size)
{
    // Asks for the field as one item, so a file that ends inside it counts as a failure.
    if (freadAlias(field, size, 1, file) != 1)
        return false;
    field[size - 1] = '\0';
    return true;
}

} // namespace

namespace {
// The DOS error codes of a search that found nothing.
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosNoMoreFiles = 18;
} // namespace

bool DirectoryExists(char* directory, const char** unsearchable)
{
    size_t length = std::strlen(directory);
    if (length == 0)
        return false;
    if (length == 3) {
        int remembered = dos::getdisk();
        int wanted = directory[0] - 'A';
        dos::setdisk(wanted);
        bool exists = dos::getdisk() == wanted;
        dos::setdisk(remembered);
        return exists;
    }
    directory[length - 1] = '\0';
    dos::find_t found;
    dos::ClearFailureReason();
    int search = findfirstAlias(directory, &found, dos::_A_SUBDIR);
    directory[length - 1] = '\\';
    if (unsearchable && search != 0 && search != kDosFileNotFound && search != kDosPathNotFound &&
        search != kDosNoMoreFiles && search != RESULT_SEARCH_CRITICAL_ERROR && *dos::LastFailureReason())
        *unsearchable = dos::LastFailureReason();
    return search == 0;
}

namespace {

// The fields in file order, each checked as it is read: 0 or the first error.
int ReadConfigurationFields(dos::FILE* file)
{
    int marker = 0;
    if (!ReadByte(file, marker) || marker != kConfigMarker)
        return ReadFailure();
    int group = 0;
    if (!ReadByte(file, group) || group < POS || group > DEVELOPMENT)
        return ReadFailure();
    UserGroup = group;
    if (!ReadByte(file, LoggingEnabled))
        return ReadFailure();

    if (!ReadText(file, DatabaseFileDirectory, sizeof DatabaseFileDirectory))
        return ReadFailure();
    const char* unsearchable = nullptr;
    if (!DirectoryExists(DatabaseFileDirectory, &unsearchable)) {
        RecordExitCode(DATABASE_FILE_NOT_FOUND);
        if (unsearchable) {
            PrintInteractive(
                ("Error - Database Directory cannot be read: " + std::string(unsearchable) + "\n").c_str());
            Diagnose("database directory %s cannot be searched: %s", DatabaseFileDirectory, unsearchable);
        } else {
            PrintInteractive("Error - Database Directory does not exist\n");
            Diagnose("database directory %s does not exist", DatabaseFileDirectory);
        }
        return RESULT_DATABASE_DIRECTORY_MISSING;
    }

    if (!ReadText(file, DataFileDirectory, sizeof DataFileDirectory))
        return ReadFailure();
    if (!DirectoryExists(DataFileDirectory, &unsearchable)) {
        RecordExitCode(INPUT_FILE_NOT_FOUND);
        if (unsearchable)
            Diagnose("data file directory %s cannot be searched: %s", DataFileDirectory, unsearchable);
        else
            Diagnose("data file directory %s does not exist", DataFileDirectory);
        if (OperatingMode == COMMAND_MODE)
            return RESULT_CONFIG_FILE_INVALID;
        bios::cputs(unsearchable
                        ? ("Warning - data file directory cannot be read: " + std::string(unsearchable) + "\n").c_str()
                        : "Warning - data file directory does not exist\n");
    }

    if (!ReadText(file, LogFileDirectory, sizeof LogFileDirectory))
        return ReadFailure();
    if (LoggingEnabled != 0 && !DirectoryExists(LogFileDirectory, &unsearchable)) {
        InitErrors |= INIT_LOG_DIRECTORY_MISSING;
        RecordExitCode(SUCCESSFUL_BUT_WARNINGS_ISSUED);
        if (unsearchable)
            Diagnose("warning: log file directory %s cannot be searched: %s", LogFileDirectory, unsearchable);
    }

    if (!ReadText(file, InDataFilename, sizeof InDataFilename) ||
        !ReadText(file, OutDataFilename, sizeof OutDataFilename))
        return ReadFailure();
    if (UserGroup == POS || UserGroup == SERVICING) {
        InDataFilename[0] = '\0';
        OutDataFilename[0] = '\0';
    }

    int mode = 0;
    if (!ReadByte(file, mode))
        return ReadFailure();
    if (mode == 0 || mode == 2 || mode == 3 || mode == 7) {
        DisplayMode = mode;
    } else if (OperatingMode == INTERACTIVE_MODE) {
        InitErrors |= INIT_INVALID_DISPLAY_MODE;
        DisplayMode = 0;
    }

    int port = 0;
    if (!ReadByte(file, port))
        return ReadFailure();
    if (port == 0 || port == 1) {
        ComPort = port;
    } else {
        InitErrors |= INIT_INVALID_PORT_NUMBER;
        ComPort = 0;
    }
    return 0;
}

// An installation cut short: the station does not start on it.
int RefuseHalfMadeInstallation(const std::string& journal)
{
    PrintInteractive(
        "Error - The installation is not complete. Run the installation utility again. Unable to continue\n");
    RecordExitCode(CONFIGURATION_FILE_NOT_FOUND);
    Diagnose("%s: an installation was cut short; run the installation utility again to complete it", journal.c_str());
    return RESULT_CONFIG_FILE_NOT_FOUND;
}

} // namespace

int LoadConfigurationDataFile()
{
    CopyText(ConfigFilePath, ProgramDirectoryFile(ConfigDataFile).c_str());
    const std::string journal = ProgramDirectoryFile(kInstallationJournal);
    dos::find_t found;
    if (findfirstAlias(journal.c_str(), &found, dos::_A_HIDDEN | dos::_A_SYSTEM | dos::_A_RDONLY) == 0)
        return RefuseHalfMadeInstallation(journal);
    dos::FILE* file = fopenAlias(ConfigFilePath, "rb");
    if (!file && dos::SpecialFileKind(ConfigFilePath))
        return RefuseSpecialFile();
    unsigned attributes = 0;
    if (!file && dos::_dos_getfileattr(ConfigFilePath, &attributes) == 0) // there, but not opened
        return CannotOpen();
    if (!file) {
        PrintInteractive("Error - Cannot find configuration data file. Unable to continue\n");
        RecordExitCode(CONFIGURATION_FILE_NOT_FOUND);
        TellHowToMakeAStation();
        return RESULT_CONFIG_FILE_NOT_FOUND;
    }
    // Closed after an error too, so that a caller that goes on holds no stream.
    int result = ReadConfigurationFields(file);
    fcloseAlias(file);
    return result;
}

int UpdatePortInConfigFile(int port)
{
    if (port != 0 && port != 1)
        return RESULT_NO_SERIAL_PORT;
    if (dos::_dos_setfileattr(ConfigFilePath, dos::_A_HIDDEN) != 0) {
        RecordExitCode(FILE_IO_ERROR);
        return RESULT_FILE_IO;
    }
    dos::FILE* file = fopenAlias(ConfigFilePath, "r+b");
    int result = 0;
    if (!file) {
        RecordExitCode(FILE_IO_ERROR);
        result = RESULT_FILE_IO;
    } else {
        uint8_t byte = static_cast<uint8_t>(port);
        bool written = fseekAlias(file, kConfigPortOffset, SEEK_SET) == 0 && fwriteAlias(&byte, 1, 1, file) == 1;
        bool closed = fcloseAlias(file) == 0;
        if (!written || !closed) {
            RecordExitCode(INTERNAL_FAILURE);
            result = RESULT_FILE_IO;
        }
    }
    // The file is left read-only and hidden whatever happened above.
    if (_dos_setfileattrAlias(ConfigFilePath, dos::_A_RDONLY | dos::_A_HIDDEN) != 0 && result == 0) {
        RecordExitCode(FILE_IO_ERROR);
        result = RESULT_FILE_IO;
    }
    return result;
}
