// Commands 8, 9 and 10: loading and saving binary data files under names the
// operator chooses, in the data file directory.
#include <string>

#include "core/Configuration.h"
#include "core/FileAccess.h"
#include "core/Hooks.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "files/DataFiles.h"

namespace {
// FilePath is shared by the whole module, so this must run before the search, the read or the
// write, which take their path from it.
void SetFilePath(const char* name) { CopyText(FilePath, (std::string(DataFileDirectory) + name).c_str()); }

// Ends a failed save: the message is shown here, and RESULT_REPORTED is handed back in place of
// the original error.
int WriteFailed()
{
    ReportError(MSG_DATA_FILE_NOT_WRITTEN, FILE_IO_ERROR);
    return RESULT_REPORTED;
}

// True when the file may be written: it is new, or the operator agrees to
// replace it. *failed is set when the search itself failed.
bool MayWrite(const char* name, bool* failed)
{
    dos::find_t found;
    int search = findfirstAlias(FilePath, &found, dos::_A_NORMAL);
    *failed = search == RESULT_SEARCH_CRITICAL_ERROR;
    // A nonzero search found no such file, which allows the write unless the cause was a critical
    // error.
    if (search != 0)
        return !*failed;
    const char* text;
    GetTextString(MSG_FILE_EXISTS, &text);
    FormatText(AlertText, text, {name});
    return ReportWarningString(AlertText, 1) == 1;
}
} // namespace

int ReadFileInteractive()
{
    char* name = nullptr;
    int result = Hooks.SelectFile((std::string(DataFileDirectory) + "*.*").c_str(), &name);
    if (result < 0)
        return result;
    // No error but no name either: nothing was selected, and the command ends with the current
    // data set unchanged.
    if (!name)
        return 0;
    SetFilePath(name);
    result = ReadBinaryDataFile(READ_WRITE_DATA_SET, FilePath);
    // A warning ends the command quietly, so it is sorted out before the tests for errors.
    if (IsWarning(result))
        return 0;
    if (result == RESULT_REPORTED)
        return result;
    if (result < 0) {
        ReportError(MSG_DATA_FILE_NOT_READ, FILE_IO_ERROR);
        return RESULT_REPORTED;
    }
    // Switched only after a complete read, so a failed load leaves the previous data set and
    // product type current.
    CurrentDataSet = READ_WRITE_DATA_SET;
    uint32_t productType = 0;
    GetDataItemWord(kProductTypeItem, READ_WRITE_DATA_SET, &productType);
    CurrentProductType = static_cast<int>(productType & 0xFFFF);
    result = Hooks.ReportFileReadStatus();
    return result < 0 ? result : 0;
}

int WriteFileInteractive(int dataSet)
{
    char name[kFilenameSize] = {};
    int result = Hooks.GetFilename(name);
    if (result < 0)
        return result;
    if (name[0] == '\0')
        return 0;
    SetFilePath(name);
    bool searchFailed = false;
    // A refusal has two causes: searchFailed tells a failed search, which still needs its message,
    // from an operator who declined to replace the file.
    if (!MayWrite(name, &searchFailed))
        return searchFailed ? WriteFailed() : RESULT_REPORTED;
    if (WriteBinaryDataFile(dataSet, FilePath) < 0)
        return WriteFailed();
    const char* text;
    result = GetTextString(MSG_DATA_FILE_WRITTEN, &text);
    if (result == 0)
        result = Hooks.DisplayStatus(text);
    return result < 0 ? result : 0;
}
