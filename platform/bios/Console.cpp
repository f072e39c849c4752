#include "platform/bios/Console.h"

#include "platform/bios/Cp437.h"
#include "platform/bios/Display.h"
#include "platform/bios/Video.h"
#include "platform/host/ProgramExit.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unistd.h>

namespace bios {
namespace {

constexpr uint8_t kNormalAttribute = 0x07;

struct ConsoleState {
    std::mutex mutex;
    Cell cells[kScreenRows][kScreenColumns];
    int row = 0, column = 0; // cursor, 0-based
    uint8_t attribute = kNormalAttribute;
    Cursor shape = Cursor::Normal;
    // Plain text output: the screen row and the column the output line has
    // reached, and whether anything has been written on that line yet.
    int plainRow = 0, plainColumn = 0;
    bool plainLineHasText = false;
    // The headless screen's rows as they were when the last keys were taken.
    std::deque<std::string> seenRows;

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
    static ConsoleState* state = new ConsoleState;
    return *state;
}

bool modeDecided = false;
bool keepScreenText = false; // written on the terminal when it is given back
display::Mode mode = display::Mode::Plain;
std::FILE* plainOutput = stdout;

void PlainWrite(const char* bytes, size_t length) { std::fwrite(bytes, 1, length, plainOutput); }

void PlainNewLine(ConsoleState& s)
{
    PlainWrite("\n", 1);
    std::fflush(plainOutput);
    s.plainLineHasText = false;
    s.plainColumn = 0;
}

// A character written to the screen, as plain text: a move to another row, or
// back on the same row, starts a new line; a move to the right is spaces.
void PlainCharacter(ConsoleState& s, uint8_t character)
{
    if (s.plainLineHasText && (s.plainRow != s.row || s.column < s.plainColumn))
        PlainNewLine(s);
    for (; s.plainColumn < s.column; ++s.plainColumn)
        PlainWrite(" ", 1);
    s.plainRow = s.row;
    s.plainLineHasText = true;
    ++s.plainColumn;
    if (character == '\t' || (character >= 0x20 && character < 0x7F)) {
        PlainWrite(reinterpret_cast<const char*>(&character), 1);
        return;
    }
    char utf8[3];
    PlainWrite(utf8, size_t(AppendUtf8(Cp437ToUnicode(character), utf8)));
}

void ScrollUp(ConsoleState& s)
{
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
    bool plain = mode == display::Mode::Plain;
    switch (character) {
    case '\n':
        if (plain) {
            s.plainRow = s.row;
            PlainNewLine(s);
        }
        NextRow(s);
        if (plain)
            s.plainRow = s.row;
        return;
    case '\r': s.column = 0; return;
    case '\a':
        if (mode == display::Mode::Terminal)
            display::Beep();
        return;
    case '\b':
        if (s.column > 0)
            --s.column;
        return;
    default: break;
    }
    if (plain)
        PlainCharacter(s, character);
    s.cells[s.row][s.column] = Cell{character, s.attribute};
    if (++s.column == kScreenColumns) {
        NextRow(s);
        if (plain) { // text that wraps at column 80 goes on in the same output line
            s.plainRow = s.row;
            s.plainColumn = 0;
        }
    }
}

void Changed()
{
    if (mode == display::Mode::Terminal)
        display::ScreenChanged();
}

} // namespace

namespace display {

// The status of a program that ends at once on a terminal it cannot draw on.
constexpr int kUnusableTerminalStatus = 1;

Mode CurrentMode()
{
    ConsoleState& s = State();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!modeDecided) {
        modeDecided = true;
        TerminalStart start = isatty(STDIN_FILENO) ? StartTerminal() : TerminalStart::Failed;
        mode = start == TerminalStart::Started ? Mode::Terminal : Mode::Plain;
        host::atexit(RestoreTerminal);
        if (start == TerminalStart::Unusable) {
            lock.unlock();
            host::exit(kUnusableTerminalStatus);
        }
    }
    return mode;
}

void DecidePlain()
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (modeDecided)
        return;
    modeDecided = true;
    mode = Mode::Plain;
    host::atexit(RestoreTerminal);
}

void UseHeadless()
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (mode == Mode::Terminal)
        StopTerminal();
    modeDecided = true;
    mode = Mode::Headless;
    plainOutput = stdout;
}

void KeyTaken()
{
    constexpr size_t kSeenRows = 32 * kScreenRows;
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!modeDecided || mode != Mode::Headless)
        return;
    for (const auto& line : s.cells) {
        std::string row(kScreenColumns, ' ');
        for (int column = 0; column < kScreenColumns; ++column)
            row[size_t(column)] = char(line[column].character);
        s.seenRows.push_back(row);
    }
    while (s.seenRows.size() > kSeenRows)
        s.seenRows.pop_front();
}

void TakeSnapshot(Snapshot* snapshot)
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::memcpy(snapshot->cells, s.cells, sizeof(s.cells));
    snapshot->cursorRow = s.row;
    snapshot->cursorColumn = s.column;
    snapshot->cursorShape = s.shape;
    snapshot->monochrome = IsMonochromeMode();
}

} // namespace display

void cputs(const char* text)
{
    display::CurrentMode();
    ConsoleState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (const char* p = text; *p; ++p)
            Put(s, uint8_t(*p));
    }
    Changed();
}

void putch(int character)
{
    char text[2] = {char(character), 0};
    if (text[0] == 0) { // a NUL is a blank cell, not the end of the text
        display::CurrentMode();
        ConsoleState& s = State();
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            Put(s, ' ');
        }
        Changed();
        return;
    }
    cputs(text);
}

void gotoxy(int column, int row)
{
    if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows)
        return;
    display::CurrentMode();
    ConsoleState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.column = column - 1;
        s.row = row - 1;
    }
    Changed();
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
    s.attribute = attribute;
}

void clrscr()
{
    display::Mode current = display::CurrentMode();
    ConsoleState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.Fill(s.attribute);
        s.seenRows.clear();
        s.row = s.column = 0;
        if (current == display::Mode::Plain && s.plainLineHasText)
            PlainNewLine(s);
        s.plainRow = 0;
    }
    Changed();
}

void setcursortype(Cursor shape)
{
    ConsoleState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.shape = shape;
    }
    Changed();
}

Cell ScreenCell(int row, int column)
{
    if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns)
        return Cell{' ', kNormalAttribute};
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.cells[row][column];
}

void SetScreenCell(int row, int column, Cell cell)
{
    if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns)
        return;
    display::CurrentMode();
    ConsoleState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.cells[row][column] = cell;
    }
    Changed();
}

void SetScreenCells(int row, int column, const Cell* cells, int count)
{
    if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns || count <= 0)
        return;
    if (count > kScreenColumns - column)
        count = kScreenColumns - column;
    display::CurrentMode();
    ConsoleState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        std::memcpy(&s.cells[row][column], cells, sizeof(Cell) * size_t(count));
    }
    Changed();
}

void ResetTextScreen()
{
    ConsoleState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.attribute = kNormalAttribute;
        s.Fill(kNormalAttribute);
        s.seenRows.clear();
        s.row = s.column = 0;
        s.shape = Cursor::Normal;
        if (mode == display::Mode::Plain && s.plainLineHasText)
            PlainNewLine(s);
        s.plainRow = 0;
    }
    Changed();
}

void KeepTerminalUntouched() { display::DecidePlain(); }

void KeepScreenTextAtExit()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    keepScreenText = true;
}

void FlushConsole()
{
    if (mode == display::Mode::Plain)
        std::fflush(plainOutput);
}

void RestoreTerminal()
{
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (mode == display::Mode::Terminal && keepScreenText) {
        display::Snapshot screen;
        std::memcpy(screen.cells, s.cells, sizeof(s.cells));
        screen.monochrome = IsMonochromeMode();
        display::StopTerminal(&screen);
    } else if (mode == display::Mode::Terminal) {
        display::StopTerminal();
    }
    if (modeDecided && mode != display::Mode::Headless)
        mode = display::Mode::Plain;
    if (mode == display::Mode::Plain && s.plainLineHasText)
        PlainNewLine(s); // the last line ends before the program does
    std::fflush(plainOutput);
}

namespace test {

void UseHeadlessScreen()
{
    display::UseHeadless();
    ResetTextScreen();
}

void UsePlainTextScreen(std::FILE* output)
{
    display::UseHeadless();
    ResetTextScreen();
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    plainOutput = output;
    mode = display::Mode::Plain;
    s.plainLineHasText = false;
    s.plainColumn = 0;
}

const char* ScreenRowText(int row)
{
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
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.seenRows.empty() && row >= 0 && row < kScreenRows) {
            thread_local std::string text;
            text = s.seenRows[s.seenRows.size() - size_t(kScreenRows) + size_t(row)];
            return text.c_str();
        }
    }
    return ScreenRowText(row);
}

bool ScreenShowed(const char* text)
{
    for (int row = 0; row < kScreenRows; ++row)
        if (std::strstr(ScreenRowText(row), text))
            return true;
    ConsoleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const std::string& seen : s.seenRows)
        if (seen.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace test
} // namespace bios
