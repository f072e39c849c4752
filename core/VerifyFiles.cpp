// Start-up check of the log file and the command-mode input file.
#include <string>

#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/FileAccess.h"
#include "core/MessageFormat.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "platform/dos/FailureReason.h"
#include "platform/host/Settings.h"

// JoinPath appends this name to LogFileDirectory as it stands, so the directory text has to end
// with its own separator.
const char* LogFilename = "VXN48.LOG";
// Number of whole records in the log: the file size divided by kLogRecordSize, with a partial
// record at the end not counted.
int LogCount;

namespace {
void JoinPath(char (&out)[kDirectorySize + kFilenameSize], const char* directory, const char* name)
{
    CopyText(out, (std::string(directory) + name).c_str());
}

// Why the log there is not used, or empty: it names no regular file, or it
// has more hard links than the host settings allow.
std::string LogRefusal(const char* path)
{
    if (const char* kind = dos::SpecialFileKind(path))
        return std::string("it is ") + kind + ", not a file";
    // Opened for reading only, so the check leaves an existing log as it is.
    dos::FILE* log = fopenAlias(path, "rb");
    if (!log)
        return ""; // the append reports a log it cannot write
    // The count is taken through the open handle, so the close has to come after it.
    const int links = dos::HardLinks(dos::fileno(log));
    fcloseAlias(log);
    if (!LogLinksRefused(links))
        return "";
    return "it has " + std::to_string(links) + " hard links (" + kLogHardLinksSetting + " allows them)";
}

// Logging off, said as for a log that cannot be created.
void SwitchLoggingOff(const char* path, const std::string& reason)
{
    if (OperatingMode == INTERACTIVE_MODE)
        InitErrors |= INIT_LOG_NOT_CREATED;
    else
        RecordExitCode(SUCCESSFUL_BUT_WARNINGS_ISSUED);
    Diagnose("warning: %s: %s; logging is off", path, reason.c_str());
    LoggingEnabled = 0;
}
} // namespace

// A count of 1 or less is accepted whatever the settings say; from 2 on, the setting has to be
// present.
bool LogLinksRefused(int links) { return links > 1 && !host::HasSetting(kLogHardLinksSetting); }

int VerifyFiles()
{
    char path[kDirectorySize + kFilenameSize];
    if (LoggingEnabled == 1) {
        JoinPath(path, LogFileDirectory, LogFilename);
        dos::find_t found;
        if (findfirstAlias(path, &found, dos::_A_NORMAL) == 0) {
            // Set before the refusal check, so the count stays even when logging is then switched
            // off.
            LogCount = static_cast<int>(found.size / kLogRecordSize);
            const std::string refusal = LogRefusal(path);
            if (!refusal.empty())
                SwitchLoggingOff(path, "the log file is not used: " + refusal);
        } else {
            LogCount = 0;
            // Clears any earlier reason, so that the one reported below belongs to this open.
            dos::ClearFailureReason();
            // Append mode creates the missing file and would not truncate one that appeared since
            // the search.
            dos::FILE* log = fopenAlias(path, "a+");
            if (log)
                fcloseAlias(log);
            else
                SwitchLoggingOff(path, dos::SpecialFileKind(path)
                                           ? std::string("the log file is ") + dos::SpecialFileKind(path)
                                           : std::string("the log file cannot be created (") +
                                                 dos::LastFailureReason() + ")");
        }
    }
    // A missing input file makes the check fail, whereas a log that cannot be used only turns
    // logging off and lets the start-up go on.
    if (OperatingMode == COMMAND_MODE && (ProgrammerCommand == CMD_PROGRAM || ProgrammerCommand == CMD_RDVERIFY)) {
        JoinPath(path, DataFileDirectory, InDataFilename);
        dos::find_t found;
        if (findfirstAlias(path, &found, dos::_A_NORMAL) != 0) {
            SetReturnCode(INPUT_FILE_NOT_FOUND);
            Diagnose("%s: input data file not found", path);
            return RESULT_INPUT_FILE_NOT_FOUND;
        }
    }
    return 0;
}
