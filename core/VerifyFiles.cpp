// Start-up check of the log file and the command-mode input file.
#include <string>

#include "core/Configuration.h"
#include "core/Diagnostics.h"
#include "core/FileAccess.h"
#include "core/MessageFormat.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "platform/dos/FailureReason.h"

const char* LogFilename = "VXN48.LOG";
int LogCount;

namespace {
void JoinPath(char (&out)[kDirectorySize + kFilenameSize], const char* directory, const char* name)
{
    CopyText(out, (std::string(directory) + name).c_str());
}
} // namespace

int VerifyFiles()
{
    char path[kDirectorySize + kFilenameSize];
    if (LoggingEnabled == 1) {
        JoinPath(path, LogFileDirectory, LogFilename);
        dos::find_t found;
        if (findfirstAlias(path, &found, dos::_A_NORMAL) == 0) {
            LogCount = static_cast<int>(found.size / kLogRecordSize);
        } else {
            LogCount = 0;
            dos::ClearFailureReason();
            dos::FILE* log = fopenAlias(path, "a+");
            if (log) {
                fcloseAlias(log);
            } else {
                if (OperatingMode == INTERACTIVE_MODE)
                    InitErrors |= INIT_LOG_NOT_CREATED;
                else
                    RecordExitCode(SUCCESSFUL_BUT_WARNINGS_ISSUED);
                Diagnose("warning: %s: the log file cannot be created (%s); logging is off", path,
                         dos::LastFailureReason());
                LoggingEnabled = 0;
            }
        }
    }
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
