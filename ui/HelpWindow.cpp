// The help window: the help file VXNHELP.HLP of the database directory, shown
// as it stands, 21 lines a page. The whole file is held in one buffer of at
// most 64 KB with its terminator; a larger file, like one that cannot be read,
// is reported with its path in the window, and the session goes on with its
// outcome (the exit code recorded so far) as it was.
#include <string>

#include "comms/Link.h"
#include "core/Configuration.h"
#include "core/FileAccess.h"
#include "core/MessageFormat.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/bios/Console.h"
#include "platform/bios/KeyCodes.h"
#include "platform/dos/DosMemory.h"
#include "platform/kit/Keys.h"
#include "ui/DialogWindow.h"
#include "ui/HelpWindow.h"
#include "ui/Interface.h"

namespace {

constexpr int kHelpRows = 21, kHelpColumns = 78, kHelpRow = 1, kHelpColumn = 1;
constexpr int kMessageColumn = 2, kMessageRow = 12;
constexpr char kHelpFileName[] = "VXNHELP.HLP";

// The help file split into lines in place: each line end becomes a
// terminator; a last line without a line end counts as a line.
struct HelpText {
    char* text = nullptr;
    // The entries point into text, so they are valid only while that buffer lives.
    char** lines = nullptr;
    int count = 0;

    HelpText() = default;
    // Copying is ruled out because two owners would free the same blocks.
    HelpText(const HelpText&) = delete;
    HelpText& operator=(const HelpText&) = delete;
    ~HelpText()
    {
        dos::farfree(lines);
        dos::farfree(text);
    }
};

int LoadHelpText(const std::string& path, HelpText* help)
{
    long length = 0;
    int result = ReadFile(path.c_str(), &help->text, &length, dos::O_TEXT);
    if (result < 0)
        return result;
    char* text = help->text;
    // The terminator goes one byte past the text read, so the buffer must be larger than length by
    // at least one.
    text[length] = '\0';
    long count = 0;
    for (long i = 0; i < length; ++i)
        count += text[i] == '\n';
    // "A" and "B" with one line end between them count as two lines, "A" with a line end as one.
    // The count sizes the table that the second pass fills without checking bounds, so both passes
    // must agree on what a line is.
    if (length > 0 && text[length - 1] != '\n')
        ++count;
    // An empty file is no error: it has no line table and shows as a blank page.
    if (count == 0)
        return 0;
    help->lines = static_cast<char**>(dos::farmalloc(static_cast<size_t>(count) * sizeof(char*)));
    if (!help->lines)
        return RESULT_NO_MEMORY;
    char* line = text;
    for (long i = 0; i < length; ++i) {
        if (text[i] == '\n') {
            text[i] = '\0';
            help->lines[help->count++] = line;
            line = text + i + 1;
        }
    }
    if (line < text + length)
        help->lines[help->count++] = line;
    return 0;
}

int ShowPage(kit::WINDOWPTR w, const HelpText& help, int first)
{
    // Clearing first keeps lines of the previous page from showing below a shorter last page.
    int result = KitResult(kit::vclear(w));
    for (int row = 0; row < kHelpRows && first + row < help.count && result >= 0; ++row)
        result = KitResult(kit::vputsat(w, row, 0, help.lines[first + row]));
    return result;
}

int PageThrough(kit::WINDOWPTR w, const HelpText& help)
{
    int first = 0;
    int result = ShowPage(w, help, first);
    while (result >= 0) {
        int key = kit::vgetkey(Keepalive);
        if (key == KEY_ESCAPE)
            break;
        if (key == KEY_PAGE_DOWN && first + kHelpRows < help.count)
            result = ShowPage(w, help, first += kHelpRows);
        else if (key == KEY_PAGE_UP && first > 0)
            result = ShowPage(w, help, first -= kHelpRows);
    }
    return result;
}

void ShowCannotRead(std::string path)
{
    for (char& c : path)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const char* format;
    GetTextString(MSG_CANNOT_READ, &format);
    char text[2 * kLineTextSize];
    FormatText(text, format, {path.c_str()});
    bios::gotoxy(kMessageColumn, kMessageRow);
    bios::cputs(text);
    while (kit::vgetkey(Keepalive) != KEY_ESCAPE) {
    }
}

} // namespace

int HelpRoutine(kit::TRANSACTION t)
{
    kit::WINDOWPTR w;
    int result = KitResult(
        OpenFramedWindow(kHelpRows, kHelpColumns, COLOUR_HELP, MainTitle, kHelpRow, kHelpColumn, &w));
    if (result >= 0)
        result = KitResult(kit::vshow(w));
    bool prompted = false;
    if (result >= 0) {
        result = DisplayPrompts(pHelpPrompt);
        prompted = result >= 0;
    }
    if (result >= 0) {
        const std::string path = std::string(DatabaseFileDirectory) + kHelpFileName;
        HelpText help;
        const int outcome = DOSReturnCode;
        if (LoadHelpText(path, &help) < 0) {
            SetReturnCode(outcome); // the reading's own exit code is not the session's
            ShowCannotRead(path);
        } else {
            result = PageThrough(w, help);
        }
    }
    if (w)
        kit::vdelete(w);
    if (prompted) {
        int restored = RestorePrompts();
        if (result >= 0)
            result = restored;
    }
    if (t && result >= 0)
        result = KitResult(kit::vtop(kit::vtxwindow(t)));
    return result < 0 ? result : 0;
}
