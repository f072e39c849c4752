// Draws the text screen on the terminal with ncurses. Only the painter thread
// draws; all curses calls are under one lock.
#define NCURSES_WIDECHAR 1
#include "platform/bios/Cp437.h"
#include "platform/bios/Display.h"

#include <clocale>
#include <condition_variable>
#include <curses.h>
#include <mutex>
#include <thread>

namespace bios::display {
namespace {

std::mutex cursesMutex;
std::condition_variable changedSignal;
bool changed = false;
bool running = false;
bool brightColours = false; // 16 foreground colours without A_BOLD

// PC colour number (blue = 1, red = 4) to curses colour.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void InitColours()
{
    if (!has_colors() || start_color() != OK)
        return;
    brightColours = COLORS >= 16 && COLOR_PAIRS > 128;
    int foregrounds = brightColours ? 16 : 8;
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < foregrounds; ++foreground) {
            short colour = short(kCursesColour[foreground & 7] + (foreground & 8));
            init_pair(short(1 + foreground + foregrounds * background), colour, kCursesColour[background]);
        }
}

attr_t ColourAttributes(uint8_t attribute, short* pair)
{
    int foreground = attribute & 0x0F, background = (attribute >> 4) & 0x07;
    attr_t attrs = (attribute & 0x80) ? A_BLINK : A_NORMAL;
    if (!has_colors()) {
        *pair = 0;
        return attrs | (background ? A_REVERSE : A_NORMAL) | ((foreground & 8) ? A_BOLD : A_NORMAL);
    }
    if (brightColours) {
        *pair = short(1 + foreground + 16 * background);
        return attrs;
    }
    *pair = short(1 + (foreground & 7) + 8 * background);
    return attrs | ((foreground & 8) ? A_BOLD : A_NORMAL);
}

// Monochrome display attributes: 70h reverse, x1h underline, 00h/08h/80h/88h
// not shown, bit 3 intensity, bit 7 blink.
attr_t MonochromeAttributes(uint8_t attribute, bool* hidden)
{
    *hidden = (attribute & 0x77) == 0;
    attr_t attrs = A_NORMAL;
    if ((attribute & 0x77) == 0x70)
        attrs |= A_REVERSE;
    else if ((attribute & 0x07) == 0x01)
        attrs |= A_UNDERLINE;
    if (attribute & 0x08)
        attrs |= A_BOLD;
    if (attribute & 0x80)
        attrs |= A_BLINK;
    return attrs;
}

void Paint(const Snapshot& screen)
{
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column) {
            Cell cell = screen.cells[row][column];
            short pair = 0;
            bool hidden = false;
            attr_t attrs = screen.monochrome ? MonochromeAttributes(cell.attribute, &hidden)
                                             : ColourAttributes(cell.attribute, &pair);
            wchar_t glyph[2] = {wchar_t(hidden ? U' ' : Cp437ToUnicode(cell.character)), 0};
            cchar_t drawn;
            setcchar(&drawn, glyph, attrs, pair, nullptr);
            mvadd_wch(row, column, &drawn);
        }
    curs_set(screen.cursorShape == Cursor::Off ? 0 : screen.cursorShape == Cursor::Solid ? 2 : 1);
    move(screen.cursorRow, screen.cursorColumn);
    refresh();
}

void RunPainter()
{
    Snapshot screen;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(cursesMutex);
            changedSignal.wait(lock, [] { return changed || !running; });
            if (!running)
                return;
            changed = false;
        }
        TakeSnapshot(&screen);
        std::lock_guard<std::mutex> lock(cursesMutex);
        if (running)
            Paint(screen);
    }
}

} // namespace

bool StartTerminal()
{
    std::setlocale(LC_CTYPE, "");
    std::lock_guard<std::mutex> lock(cursesMutex);
    if (!newterm(nullptr, stdout, stdin))
        return false;
    raw();
    noecho();
    nonl();
    typeahead(-1); // keys are read by the keyboard, never by curses
    InitColours();
    running = true;
    changed = true;
    std::thread(RunPainter).detach();
    return true;
}

void ScreenChanged()
{
    std::lock_guard<std::mutex> lock(cursesMutex);
    changed = true;
    changedSignal.notify_one();
}

void Beep()
{
    std::lock_guard<std::mutex> lock(cursesMutex);
    if (running)
        beep();
}

void StopTerminal()
{
    std::lock_guard<std::mutex> lock(cursesMutex);
    if (!running)
        return;
    running = false;
    changedSignal.notify_one();
    endwin();
}

} // namespace bios::display
