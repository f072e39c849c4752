// The file selection list: every normal file matching a pattern, in the order
// DOS finds them, for the operator to choose one.
#include <cstdio>
#include <cstring>
#include <vector>

#include "comms/Link.h"
#include "core/Configuration.h"
#include "core/FileAccess.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/dos/DosMemory.h"
#include "platform/kit/KitErrors.h"
#include "platform/kit/List.h"
#include "ui/FileDialogs.h"
#include "ui/Interface.h"

namespace {

constexpr int kListRow = 8, kListColumn = 32, kVisibleEntries = 10;
constexpr int kEntryWidth = 12;

// The chosen name, valid until the next selection.
char ChosenName[kFilenameSize];

// The list entries (names padded to 12 characters) and the closing null.
struct FileList {
    std::vector<char*> entries;
    ~FileList()
    {
        for (char* entry : entries)
            dos::farfree(entry);
    }
};

int CollectFiles(const char* pattern, FileList* list)
{
    dos::find_t found;
    for (int more = findfirstAlias(pattern, &found, dos::_A_NORMAL); more == 0; more = findnextAlias(&found)) {
        char* entry = static_cast<char*>(dos::farmalloc(kEntryWidth + 1));
        if (!entry)
            return RESULT_NO_MEMORY;
        std::snprintf(entry, kEntryWidth + 1, "%-*s", kEntryWidth, found.name);
        list->entries.push_back(entry);
    }
    return 0;
}

// The entry without its padding blanks into the static name buffer.
char* ChosenEntry(const char* entry)
{
    size_t length = std::strlen(entry);
    while (length > 0 && entry[length - 1] == ' ')
        --length;
    std::memcpy(ChosenName, entry, length);
    ChosenName[length] = '\0';
    return ChosenName;
}

} // namespace

int SelectFile(const char* pattern, char** name)
{
    *name = nullptr;
    if (OperatingMode == COMMAND_MODE)
        return RESULT_NOT_IN_COMMAND_MODE;
    FileList list;
    int result = CollectFiles(pattern, &list);
    if (result < 0)
        return result;
    if (list.entries.empty()) {
        ReportError(MSG_NO_DATA_FILES, INPUT_FILE_NOT_FOUND);
        return 0;
    }
    const char* title;
    if (GetTextString(MSG_SELECT_FILE_TITLE, &title) != 0)
        return RESULT_UNKNOWN_MESSAGE;
    list.entries.push_back(nullptr);
    const int chosen = kit::listsel(kListRow, kListColumn, kVisibleEntries, list.entries.data(), COLOUR_FILE_LIST,
                                    COLOUR_HIGHLIGHT, title, COLOUR_FILE_LIST, Keepalive);
    list.entries.pop_back();
    if (chosen >= 0)
        *name = ChosenEntry(list.entries[size_t(chosen)]);
    else if (chosen != kit::KIT_ESCAPE)
        return KitResult(chosen);
    return 0;
}
