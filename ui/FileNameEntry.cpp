// The file name entry: one 12-character field, letters in upper case, only
// the characters of DOS file names let in, and the name checked as DOS would
// take it before the field may be left.
#include <cctype>
#include <cstring>
#include <string>

#include "core/Configuration.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/bios/KeyCodes.h"
#include "platform/dos/DosSystem.h"
#include "platform/kit/Form.h"
#include "platform/kit/KitErrors.h"
#include "ui/DialogWindow.h"
#include "ui/FileDialogs.h"
#include "ui/Interface.h"

namespace {

constexpr int kEntryRows = 1, kEntryColumns = 17, kEntryRow = 12, kEntryColumn = 32, kFieldColumn = 2;
constexpr char kPicture[] = "!!!!!!!!!!!!";
constexpr char kNamePunctuation[] = "._^$~!#%&-{}@'()`";
constexpr size_t kBaseLength = 8, kExtensionLength = 3;

// The buffer the entry edits, for its field validation.
char* NameBuffer = nullptr;

// Whether DOS takes the name as an 8.3 file name as it stands.
bool FileNameAcceptable(const std::string& name)
{
    if (name.empty() || name[0] == '.')
        return false;
    const size_t dot = name.find('.');
    // The lengths count from the first dot: "REPORT.TXT" has 6 and 3 and passes, "REPORT.TEXT" has
    // an extension of 4 and fails. Without a dot the whole name must fit in 8 characters.
    if (dot == std::string::npos ? name.size() > kBaseLength
                                 : dot > kBaseLength || name.size() - dot - 1 > kExtensionLength)
        return false;
    dos::FcbName fcb;
    const char* end;
    // The parse must reach the terminator, so a name of which DOS would take only the front part
    // is refused, such as "A.B.C", whose lengths alone would pass.
    return dos::ParseFileName(name.c_str(), dos::PARSE_SKIP_SEPARATORS, &fcb, &end) != 0xFF && *end == '\0';
}

int BuildEntry(kit::TRANSACTION t, char* buffer)
{
    int result = KitResult(kit::vdeffld(t, 0, kit::FIELD_TEXT, 0, 0, nullptr, kFieldColumn, kPicture, buffer));
    if (result >= 0)
        result = SetUpEntryField(t, FilenameKeyFilter);
    if (result >= 0)
        result = KitResult(kit::defvalfn(t, ValidateFilename));
    return result;
}

} // namespace

int FilenameKeyFilter(kit::TRANSACTION, int key)
{
    switch (key) {
    case KEY_BACKSPACE:
    case KEY_ESCAPE:
    case KEY_F1:
    case KEY_HOME:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_END:
    case KEY_DELETE: return key;
    case KEY_ENTER: return kit::TransactionCompleteKey;
    default: break;
    }
    if (key > 0 && key < 0x80 && (std::isalnum(key) || std::strchr(kNamePunctuation, key)))
        return key;
    kit::vbeep();
    return -1;
}

int ValidateFilename(kit::TRANSACTION t)
{
    const std::string text = NameBuffer;
    const size_t start = text.find_first_not_of(' ');
    const std::string word = start == std::string::npos ? "" : text.substr(start, text.find(' ', start) - start);
    if (!word.empty() && !FileNameAcceptable(word)) {
        ReportWarning(MSG_INVALID_FILE_NAME, 0);
        // The field starts over, blank with the cursor at its start, ready for a new name.
        NameBuffer[0] = '\0';
        kit::vfldrfsh(t);
        return 0;
    }
    CopyText(NameBuffer, kFilenameSize, word.c_str());
    kit::vfldrfsh(t);
    return 1;
}

int GetFilename(char* buffer)
{
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    const char* title;
    if (GetTextString(MSG_FILE_NAME_TITLE, &title) != 0)
        return RESULT_UNKNOWN_MESSAGE;
    kit::WINDOWPTR w;
    kit::TRANSACTION t;
    int result = OpenEntryDialog(kEntryRows, kEntryColumns, COLOUR_FILE_NAME, title, kEntryRow, kEntryColumn, &w, &t);
    if (result >= 0)
        result = BuildEntry(t, buffer);
    if (result >= 0) {
        NameBuffer = buffer;
        const int read = kit::vread(t, w, 0);
        if (read == kit::KIT_ESCAPE)
            buffer[0] = '\0';
        else
            result = KitResult(read);
    }
    CloseEntryDialog(t, w);
    return result < 0 ? result : 0;
}
