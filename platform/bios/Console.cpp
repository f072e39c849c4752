/*
 * Keeps a text screen of character cells in memory, with cursor, attribute and cursor shape, and
 * passes what happens on it to a backend: plain output, a terminal or a headless screen. All
 * functions share one ConsoleState behind one mutex. The first call that goes through LockDecided,
 * such as cputs or clrscr, settles which backend is used, so a program that wants another choice
 * must make it earlier. Writers change the cells under the lock and then tell the backend with
 * Changed. RestoreTerminal gives the terminal back at exit.
 */
#include "platform/bios/Console.h"

#include "platform/bios/ConsoleBackend.h"
#include "platform/bios/Display.h"
#include "platform/bios/Video.h"
#include "platform/host/ProgramExit.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

namespace bios {
namespace {

using display::ConsoleBackend;

constexpr uint8_t kNormalAttribute = 0x07;
// The status of a program that ends at once on a terminal it cannot draw on.
constexpr int kUnusableTerminalStatus = 1;

// The mutex guards all other fields. Row and column always index a real cell; only gotoxy, wherex
// and wherey count from 1.
struct ConsoleState {
    std::mutex mutex;
    display::ScreenCells cells;
    int row = 0, column = 0; // cursor, 0-based
    uint8_t attribute = kNormalAttribute;
    Cursor shape = Cursor::Normal;
    // Plain text on standard output until the display is decided.
    bool decided = false;
    std::unique_ptr<ConsoleBackend> backend = display::PlainConsole(stdout);
    bool keepScreenText = false; // written on the terminal when it is given back

    ConsoleState() { Fill(kNormalAttribute); }
    void Fill(uint8_t fillAttribute)
    {
        for (auto& line : cells)
            for (auto& cell : line)
                cell = Cell{' ', fillAttribute};
    }
};

ConsoleState& State()
{
    // Never deleted, so RestoreTerminal can still use it at exit, whatever the order in which
    // static objects are destroyed.
    static ConsoleState* state = new ConsoleState;
    return *state;
}

// The console's lock, the display decided: the terminal is started when
// standard input is one. A terminal it cannot draw on ends the program.
std::unique_lock<std::mutex> LockDecided(ConsoleState& s)
{
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.decided)
        return lock;
    s.decided = true;
    // Input that is not a terminal counts as Failed, which keeps the plain backend and lets the
    // program go on; only Unusable ends it.
    display::TerminalStart start = isatty(STDIN_FILENO) ? display::StartTerminal() : display::TerminalStart::Failed;
    if (start == display::TerminalStart::Started)
        s.backend = display::TerminalConsole();
    host::atexit(RestoreTerminal);
    if (start == display::TerminalStart::Unusable) {
        // RestoreTerminal, registered just above, takes this same mutex, which is not recursive.
        // The lock must be released before exit can run it.
        lock.unlock();
        host::exit(kUnusableTerminalStatus);
    }
    return lock;
}

void ScrollUp(ConsoleState& s)
{
    // The source and target rows overlap, so memmove is needed. The new bottom row is blank in the
    // current attribute, not the normal one.
    std::memmove(&s.cells[0], &s.cells[1], sizeof(s.cells[0]) * (kScreenRows - 1));
    for (auto& cell : s.cells[kScreenRows - 1])
        cell = Cell{' ', s.attribute};
}

void NextRow(ConsoleState& s)
{
    s.column = 0;
    if (s.row == kScreenRows - 1)
        ScrollUp(s);
    else
        ++s.row;
}

// One character at the cursor, under the lock.
void Put(ConsoleState& s, uint8_t character)
{
    switch (character) {
    case '\n':
        NextRow(s);
        // The backend is told the row after the move. On the bottom row the screen has scrolled
        // instead, and the number stays the same.
        s.backend->LineFeed(s.row);
        return;
    case '\r': s.column = 0; return;
    case '\a': s.backend->Bell(); return;
    case '\b':
        // Moves the cursor only: the cell keeps its character, and column 0 does not lead back to
        // the row above.
        if (s.column > 0)
            --s.column;
        return;
    default: break;
    }
    s.backend->Character(s.row, s.column, character);
    s.cells[s.row][s.column] = Cell{character, s.attribute};
    // Wraps at once rather than at the next character, so column remains a valid index. Writing
    // the bottom right cell therefore scrolls the screen.
    if (++s.column == kScreenColumns) {
        NextRow(s);
        s.backend->Wrapped(s.row);
    }
}

// A blank screen in attribute, the cursor home, under the lock.
void Clear(ConsoleState& s, uint8_t attribute)
{
    s.Fill(attribute);
    s.row = s.column = 0;
    s.backend->Cleared();
}

} // namespace

namespace display {

bool OnTerminal()
{
    ConsoleState& s = State();
    auto lock = LockDecided(s);
    return s.backend->OnTerminal();
}

std::unique_ptr<keyboard::KeyboardBackend> KeysOfDisplay()
{
    ConsoleState& s = State();
    auto lock = LockDecided(s);
    return s.backend->OpenKeys();
}

void DecidePlain()
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Has no effect once the display is decided, so it must come before the first output or key
    // request.
    if (s.decided)
        return;
    s.decided = true;
    host::atexit(RestoreTerminal);
}

void UseHeadless()
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Unlike DecidePlain, this replaces the backend even after a decision, and marks it decided so
    // that later output does not start a terminal.
    s.decided = true;
    s.backend = HeadlessConsole();
}

void KeyTaken()
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.backend->KeyTaken(s.cells);
}

void TakeSnapshot(Snapshot* snapshot)
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::memcpy(snapshot->cells, s.cells, sizeof(s.cells));
    snapshot->cursorRow = s.row;
    snapshot->cursorColumn = s.column;
    snapshot->cursorShape = s.shape;
    // Runs with the console's lock held, so IsMonochromeMode must not call back into a function
    // here that takes it.
    snapshot->monochrome = IsMonochromeMode();
}

} // namespace display

void cputs(const char* text)
{
    ConsoleState& s = State();
    auto lock = LockDecided(s);
    // One lock for the whole text keeps the texts of two threads from mixing, and the backend
    // hears of the change once instead of per character.
    for (const char* p = text; *p; ++p)
        Put(s, uint8_t(*p));
    s.backend->Changed();
}

void putch(int character)
{
    ConsoleState& s = State();
    auto lock = LockDecided(s);
    auto byte = uint8_t(character);
    Put(s, byte ? byte : uint8_t(' ')); // a NUL is a blank cell, not the end of the text
    s.backend->Changed();
}

void gotoxy(int column, int row)
{
    // A position off the screen is ignored and leaves the cursor where it was.
    if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows)
        return;
    ConsoleState& s = State();
    auto lock = LockDecided(s);
    s.column = column - 1;
    s.row = row - 1;
    s.backend->Changed();
}

int wherex()
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.column + 1;
}

int wherey()
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.row + 1;
}

void textattr(uint8_t attribute)
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Applies to what is written, cleared or scrolled in from now on; cells already on the screen
    // keep their attribute.
    s.attribute = attribute;
}

void clrscr()
{
    ConsoleState& s = State();
    auto lock = LockDecided(s);
    Clear(s, s.attribute);
    s.backend->Changed();
}

void setcursortype(Cursor shape)
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.shape = shape;
    s.backend->Changed();
}

Cell ScreenCell(int row, int column)
{
    if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns)
        return Cell{' ', kNormalAttribute};
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.cells[row][column];
}

void SetScreenCell(int row, int column, Cell cell) { SetScreenCells(row, column, &cell, 1); }

void SetScreenCells(int row, int column, const Cell* cells, int count)
{
    if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns || count <= 0)
        return;
    // Cells beyond the right edge are dropped, not wrapped: 5 cells starting 3 columns before the
    // edge write 3. The cursor does not move.
    if (count > kScreenColumns - column)
        count = kScreenColumns - column;
    ConsoleState& s = State();
    auto lock = LockDecided(s);
    std::memcpy(&s.cells[row][column], cells, sizeof(Cell) * size_t(count));
    s.backend->Changed();
}

void ResetTextScreen()
{
    ConsoleState& s = State();
    // Takes the mutex directly and not through LockDecided, so a reset alone does not start the
    // terminal.
    std::lock_guard<std::mutex> lock(s.mutex);
    s.attribute = kNormalAttribute;
    s.shape = Cursor::Normal;
    Clear(s, kNormalAttribute);
    s.backend->Changed();
}

void KeepTerminalUntouched() { display::DecidePlain(); }

void KeepScreenTextAtExit()
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.keepScreenText = true;
}

void FlushConsole()
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.backend->Flush();
}

void RestoreTerminal()
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    display::Snapshot screen;
    // The picture is taken only when the text is to stay; otherwise GiveBack receives null.
    if (s.keepScreenText) {
        std::memcpy(screen.cells, s.cells, sizeof(s.cells));
        screen.monochrome = IsMonochromeMode();
    }
    // GiveBack may return a backend for whatever is written afterwards; null keeps the present
    // one.
    if (auto next = s.backend->GiveBack(s.keepScreenText ? &screen : nullptr))
        s.backend = std::move(next);
}

namespace test {

void UseHeadlessScreen()
{
    display::UseHeadless();
    ResetTextScreen();
}

void UsePlainTextScreen(std::FILE* output)
{
    // Must come before the lock below, because it takes the same mutex itself. It also marks the
    // display decided, so the plain backend set here stays.
    UseHeadlessScreen();
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.backend = display::PlainConsole(output);
}

const char* ScreenRowText(int row)
{
    // Each thread has one buffer, so the next call overwrites the text returned before. A row off
    // the screen reads as blanks.
    thread_local char text[kScreenColumns + 1];
    for (int column = 0; column < kScreenColumns; ++column)
        text[column] = char(ScreenCell(row, column).character);
    text[kScreenColumns] = 0;
    return text;
}

const char* ScreenRowAtLastKey(int row)
{
    ConsoleState& s = State();
    {
        // The block releases the lock before the fallback to ScreenRowText, which takes it again
        // for each cell.
        std::lock_guard<std::mutex> lock(s.mutex);
        const std::deque<std::string>* seen = s.backend->RowsAtKeys();
        if (seen && !seen->empty() && row >= 0 && row < kScreenRows) {
            thread_local std::string text;
            // The latest screen is the last kScreenRows entries: with 25 rows and 50 entries, row
            // 3 is entry 50 - 25 + 3 = 28.
            text = (*seen)[seen->size() - size_t(kScreenRows) + size_t(row)];
            return text.c_str();
        }
    }
    return ScreenRowText(row);
}

bool ScreenShowed(const char* text)
{
    // Looks at the present screen first, before taking the lock that ScreenRowText needs, then at
    // the rows kept at earlier keys. Text broken over two rows is not found.
    for (int row = 0; row < kScreenRows; ++row)
        if (std::strstr(ScreenRowText(row), text))
            return true;
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (const std::deque<std::string>* seen = s.backend->RowsAtKeys())
        for (const std::string& row : *seen)
            if (row.find(text) != std::string::npos)
                return true;
    return false;
}

} // namespace test
} // namespace bios
