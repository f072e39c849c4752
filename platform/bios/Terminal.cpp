// Draws the text screen on the terminal with ncurses. Only the painter thread
// draws; all curses calls are under one lock. The painter sleeps in poll on a
// wake-up pipe, written when the screen changes and by the SIGWINCH handler.
// Every way out gives the terminal back: the exit path through endwin, a
// deadly signal through a restore made of async-signal-safe calls only. A
// TERM that ncurses does not know is drawn as a fallback, said at the end.
#define NCURSES_WIDECHAR 1
#include "platform/bios/ColourPairs.h"
#include "platform/bios/Cp437.h"
#include "platform/bios/Display.h"
#include "platform/bios/Keyboard.h"
#include "platform/bios/SizeNotice.h"
#include "platform/host/StopSignals.h"

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace bios::display {
namespace {

std::mutex cursesMutex;
bool changed = false; // a wake-up for a change is in the pipe
bool running = false;
int foregroundCount = 0; // of the colour pairs (ColourOf); 0: no colours
bool unicode = false;    // the locale's character set is UTF-8

// The painter's wake-up pipe (both ends non-blocking), and what the signal
// handlers tell it.
int wakeRead = -1, wakeWrite = -1;
std::atomic<bool> resized{false};
std::atomic<bool> resumed{false}; // continued after a stop

// Bytes for the terminal prepared in advance, for a signal handler to write.
struct PreparedBytes {
    char text[128] = {};
    size_t length = 0;
    void Append(const char* bytes) // if they fit whole; text stays NUL-terminated
    {
        size_t more = bytes ? std::strlen(bytes) : 0;
        if (bytes && length + more < sizeof text) {
            std::memcpy(text + length, bytes, more + 1);
            length += more;
        }
    }
    void WriteTo(int fd) const { (void)!write(fd, text, length); }
};

// For the restore on a signal: the terminal, the modes it had before curses,
// and the bytes that leave curses' screen. A terminal without an alternate
// screen keeps the station's last screen; what comes after it starts on a
// line of its own below it.
int terminalFd = -1;
int nullFd = -1;
// What curses draws on and the keyboard reads: standard output and input, or
// the controlling terminal when standard output is not a terminal.
int drawFd = STDOUT_FILENO;
int keysFd = STDIN_FILENO;
std::FILE* drawStream = stdout;
std::FILE* keysStream = stdin;
termios shellModes;
PreparedBytes leaveBytes;
PreparedBytes belowStation; // empty with an alternate screen
std::atomic<bool> terminalGivenBack{false};

void WakePainter()
{
    char byte = 0;
    (void)!write(wakeWrite, &byte, 1); // a full pipe holds a wake-up already
}

// PC colour number (blue = 1, red = 4) to curses colour.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void InitColours()
{
    if (!has_colors() || start_color() != OK)
        return;
    bool brightColours = COLORS >= 16 && COLOR_PAIRS >= 16 * 8; // without A_BOLD
    if (!brightColours && COLOR_PAIRS < 8 * 8)
        return;
    foregroundCount = brightColours ? 16 : 8;
    for (int pair = 1; pair < 8 * foregroundCount; ++pair) {
        int foreground = ForegroundOfPair(pair, foregroundCount);
        short colour = short(kCursesColour[foreground & 7] + (foreground & 8));
        init_pair(short(pair), colour, kCursesColour[BackgroundOfPair(pair, foregroundCount)]);
    }
}

attr_t ColourAttributes(uint8_t attribute, short* pair, bool* hidden)
{
    attr_t attrs = (attribute & 0x80) ? A_BLINK : A_NORMAL;
    if (!foregroundCount) {
        int foreground = attribute & 0x0F, background = (attribute >> 4) & 0x07;
        *pair = 0;
        *hidden = foreground == background;
        return attrs | (background ? A_REVERSE : A_NORMAL) | ((foreground & 8) ? A_BOLD : A_NORMAL);
    }
    TerminalColour colour = ColourOf(attribute, foregroundCount);
    *pair = short(colour.pair);
    *hidden = colour.hidden;
    return attrs | (colour.bold ? A_BOLD : A_NORMAL) | (colour.dim ? A_DIM : A_NORMAL);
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

// Where the locale is not UTF-8: frame and line characters (B3h-DAh) from the
// terminal's line-drawing set, shades and blocks as its board and block.
wchar_t LineDrawing(uint8_t character, attr_t* attrs)
{
    static constexpr char kLines[] = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
    static_assert(sizeof kLines == 0xDA - 0xB3 + 2);
    char symbol = 0;
    if (character >= 0xB3 && character <= 0xDA)
        symbol = kLines[character - 0xB3];
    else if (character >= 0xB0 && character <= 0xB2)
        symbol = 'a';
    else if (character >= 0xDB && character <= 0xDF)
        symbol = '0';
    if (!symbol) {
        if (character == 0x00 || character == 0xFF)
            return L' ';
        return character >= 0x20 && character < 0x7F ? wchar_t(character) : L'?';
    }
    *attrs |= A_ALTCHARSET;
    return wchar_t(symbol);
}

void PaintCell(int row, int column, Cell cell, bool monochrome)
{
    short pair = 0;
    bool hidden = false;
    attr_t attrs = monochrome ? MonochromeAttributes(cell.attribute, &hidden)
                              : ColourAttributes(cell.attribute, &pair, &hidden);
    wchar_t glyph[2] = {L' ', 0};
    if (!hidden)
        glyph[0] = unicode ? wchar_t(Cp437ToUnicode(cell.character)) : LineDrawing(cell.character, &attrs);
    cchar_t drawn;
    setcchar(&drawn, glyph, attrs, pair, nullptr);
    mvadd_wch(row, column, &drawn);
}

// The painter's own state.
Snapshot painted;     // what the terminal shows
bool paintAll = true; // the terminal shows something else (start, resize, notice)

// Keys typed meanwhile are dropped: the operator cannot see what they do.
void ShowSizeNotice()
{
    DropKeys(true);
    erase();
    std::vector<std::string> notice = SizeNotice(LINES, COLS);
    int top = (LINES - int(notice.size())) / 2;
    for (size_t i = 0; i < notice.size(); ++i)
        mvaddstr(top + int(i), (COLS - int(notice[i].size())) / 2, notice[i].c_str());
    curs_set(0);
    refresh();
    paintAll = true;
}

// Draws the cells that differ from what the terminal shows, and the cursor.
void Paint(const Snapshot& screen)
{
    if (!ScreenFits(LINES, COLS)) {
        ShowSizeNotice();
        return;
    }
    DropKeys(false);
    if (paintAll || screen.monochrome != painted.monochrome)
        erase();
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column) {
            Cell cell = screen.cells[row][column], shown = painted.cells[row][column];
            if (paintAll || screen.monochrome != painted.monochrome || cell.character != shown.character ||
                cell.attribute != shown.attribute)
                PaintCell(row, column, cell, screen.monochrome);
        }
    painted = screen;
    paintAll = false;
    curs_set(screen.cursorShape == Cursor::Off ? 0 : screen.cursorShape == Cursor::Solid ? 2 : 1);
    move(screen.cursorRow, screen.cursorColumn);
    refresh();
}

void FollowTerminalSize()
{
    winsize size{};
    if (ioctl(terminalFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);
    paintAll = true;
}

void OnResize(int)
{
    int savedErrno = errno;
    resized = true;
    WakePainter();
    errno = savedErrno;
}

// The terminal's string capability name, or null.
const char* Capability(const char* name)
{
    const char* bytes = tigetstr(const_cast<char*>(name));
    return bytes == reinterpret_cast<const char*>(-1) ? nullptr : bytes; // NOLINT(performance-no-int-to-ptr)
}

void LeaveScreen()
{
    leaveBytes.WriteTo(terminalFd);
    tcsetattr(terminalFd, TCSANOW, &shellModes);
}

// Before a signal ends the program: the terminal back as it was before curses.
void GiveTerminalBackOnSignal()
{
    if (!terminalGivenBack.exchange(true)) {
        dup2(nullFd, drawFd); // the painter's further output goes nowhere
        LeaveScreen();
    }
}

// A fault or SIGQUIT: the terminal back, then the signal's own action (the
// handler was reset to it on entry).
void OnDeadlySignal(int signal)
{
    GiveTerminalBackOnSignal();
    raise(signal);
}

// A stop request (kill -TSTP; Ctrl-Z is a key in raw mode): the terminal back
// while stopped; when continued the painter takes it again.
void OnStop(int)
{
    int savedErrno = errno;
    bool given = terminalGivenBack.exchange(true);
    if (!given)
        LeaveScreen();
    raise(SIGSTOP);
    if (!given) {
        terminalGivenBack = false;
        resumed = true;
        WakePainter();
    }
    errno = savedErrno;
}

// After a stop: curses' terminal modes, screen and cursor again, all repainted.
void TakeTerminalBack()
{
    reset_prog_mode();
    if (const char* enter = Capability("smcup"))
        (void)!write(terminalFd, enter, std::strlen(enter));
    curs_set(2); // the cursor as curses believes it is (hidden), whatever it was
    curs_set(0);
    resized = true;
}

void RunPainter()
{
    Snapshot screen;
    for (;;) {
        pollfd wake{wakeRead, POLLIN, 0};
        if (poll(&wake, 1, -1) < 0 && errno != EINTR)
            return;
        char drained[64];
        while (read(wakeRead, drained, sizeof drained) > 0) {
        }
        {
            std::lock_guard<std::mutex> lock(cursesMutex);
            if (!running)
                return;
            changed = false;
        }
        TakeSnapshot(&screen);
        std::lock_guard<std::mutex> lock(cursesMutex);
        if (!running)
            return;
        if (resumed.exchange(false))
            TakeTerminalBack();
        if (resized.exchange(false))
            FollowTerminalSize();
        Paint(screen);
    }
}

PreparedBytes* appending = nullptr; // for AppendCharacter

int AppendCharacter(int character)
{
    char text[2] = {char(character), 0};
    appending->Append(text);
    return character;
}

// The bytes of a capability (null: none) as tputs sends them, padding done.
void AppendCapability(PreparedBytes* bytes, const char* capability)
{
    if (!capability)
        return;
    appending = bytes;
    tputs(capability, 1, AppendCharacter);
}

// Normal attributes, a visible cursor, and back from the alternate screen;
// without one, the cursor to the start of the station's last row and a new
// line.
void PrepareLeaveBytes()
{
    belowStation = PreparedBytes();
    if (!Capability("rmcup")) {
        if (const char* move = Capability("cup"))
            AppendCapability(&belowStation, tiparm(move, kScreenRows - 1, 0));
        belowStation.Append("\r\n");
    }
    leaveBytes = PreparedBytes();
    for (const char* name : {"sgr0", "cnorm", "rmcup"})
        AppendCapability(&leaveBytes, Capability(name));
    leaveBytes.Append(belowStation.text);
}

void InstallSignalHandlers()
{
    struct sigaction resize {};
    resize.sa_handler = OnResize;
    resize.sa_flags = SA_RESTART;
    sigemptyset(&resize.sa_mask);
    sigaction(SIGWINCH, &resize, nullptr);

    // Signals already ignored (break checking off, nohup) stay ignored.
    auto ignored = [](int signal) {
        struct sigaction current {};
        return sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN;
    };
    if (!ignored(SIGTSTP)) {
        struct sigaction stop = resize;
        stop.sa_handler = OnStop;
        sigaction(SIGTSTP, &stop, nullptr);
    }
    // A request to stop (SIGHUP, SIGINT, SIGTERM) waits for a pager operation
    // to finish; it gives the terminal back the same way.
    host::SetSignalRestore(GiveTerminalBackOnSignal);
    host::InstallStopSignals();
    for (int signal : {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        if (ignored(signal))
            continue;
        struct sigaction deadly {};
        deadly.sa_handler = OnDeadlySignal;
        deadly.sa_flags = SA_RESETHAND;
        sigemptyset(&deadly.sa_mask);
        sigaction(signal, &deadly, nullptr);
    }
}

bool OpenWakePipe()
{
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    wakeRead = ends[0];
    wakeWrite = ends[1];
    return true;
}

// Descriptions that work on ANSI terminals, as ncurses installs them, to draw
// with when ncurses knows no terminal by TERM's name.
constexpr const char* kFallbackTerminals[] = {"xterm-256color", "vt100"};
const char* fallbackTerminal = nullptr; // the one drawn with, if any

// TERM as the messages name it.
std::string TermSetting()
{
    const char* term = std::getenv("TERM");
    return term ? std::string("TERM=") + term : "TERM (not set)";
}

void Say(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The screen on the terminal TERM names, or on the first fallback when
// ncurses knows no such terminal. Null, said on standard error, when there is
// no description at all or the terminal cannot place the cursor (a dumb or
// hardcopy terminal).
SCREEN* OpenScreen()
{
    if (SCREEN* screen = newterm(nullptr, drawStream, keysStream)) {
        if (Capability("cup"))
            return screen;
        endwin();
        delscreen(screen);
        Say(TermSetting() + ": the terminal cannot place the cursor; the station needs a terminal that can");
        return nullptr;
    }
    for (const char* fallback : kFallbackTerminals)
        if (SCREEN* screen = newterm(fallback, drawStream, keysStream)) {
            fallbackTerminal = fallback;
            return screen;
        }
    Say(TermSetting() + ": no terminal description, nor one to draw with in its place");
    return nullptr;
}

bool Hidden(Cell cell, bool monochrome)
{
    short pair = 0;
    bool hidden = false;
    if (monochrome)
        MonochromeAttributes(cell.attribute, &hidden);
    else
        ColourAttributes(cell.attribute, &pair, &hidden);
    return hidden;
}

// A screen cell as plain text: UTF-8 where the locale is, else ASCII, frames
// of '|', '-' and '+', shades and blocks '#', '?' for the rest; hidden cells
// and NULs are blanks.
void AppendCellText(std::string* line, Cell cell, bool monochrome)
{
    uint8_t character = Hidden(cell, monochrome) ? ' ' : cell.character;
    if (unicode && character != 0x00 && character != 0xFF) {
        char utf8[4];
        line->append(utf8, size_t(AppendUtf8(Cp437ToUnicode(character), utf8)));
        return;
    }
    attr_t attrs = A_NORMAL;
    wchar_t glyph = LineDrawing(character, &attrs);
    if (attrs & A_ALTCHARSET)
        glyph = glyph == 'x' ? L'|' : glyph == 'q' ? L'-' : glyph == 'a' || glyph == '0' ? L'#' : L'+';
    line->push_back(char(glyph));
}

// After endwin: the screen's rows down to the last that is not blank, as
// lines at the cursor (back on the shell's screen), or from the top of a
// terminal without an alternate screen, cleared first so that the station's
// last screen is not shown twice.
void WriteScreenText(const Snapshot& screen)
{
    std::string text;
    if (!Capability("rmcup")) {
        PreparedBytes clear;
        AppendCapability(&clear, Capability("clear"));
        text = clear.text;
    }
    std::string rows;
    for (const auto& cells : screen.cells) {
        std::string line;
        for (const Cell& cell : cells)
            AppendCellText(&line, cell, screen.monochrome);
        line.erase(line.find_last_not_of(' ') + 1);
        rows += line + "\r\n";
        if (!line.empty()) {
            text += rows;
            rows.clear();
        }
    }
    for (size_t written = 0; written < text.size();) {
        ssize_t count = write(terminalFd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += size_t(count);
    }
}

// Standard output is not a terminal (a pipe, a file) while the keys come from
// one: the screen is drawn on the controlling terminal, and the keys are read
// there. False, said on standard error, when there is none.
bool OpenControllingTerminal()
{
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    std::FILE* stream = fd < 0 ? nullptr : fdopen(fd, "r+");
    if (!stream) {
        Say(std::string(
                "standard output is not a terminal, and there is no controlling terminal to draw on (/dev/tty: ") +
            std::strerror(errno) + "); start the program on a terminal, or give it its keys on standard input");
        if (fd >= 0)
            close(fd);
        return false;
    }
    drawFd = keysFd = fd;
    drawStream = keysStream = stream;
    return true;
}

} // namespace

int TerminalKeysFd() { return keysFd; }

TerminalStart StartTerminal()
{
    std::setlocale(LC_CTYPE, "");
    unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::lock_guard<std::mutex> lock(cursesMutex);
    if (!isatty(STDOUT_FILENO) && !OpenControllingTerminal())
        return TerminalStart::Unusable;
    if (tcgetattr(drawFd, &shellModes) != 0 || !OpenWakePipe())
        return TerminalStart::Failed;
    terminalFd = fcntl(drawFd, F_DUPFD_CLOEXEC, 3);
    nullFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (terminalFd < 0 || nullFd < 0)
        return TerminalStart::Failed;
    if (!OpenScreen())
        return TerminalStart::Unusable;
    raw();
    noecho();
    nonl();
    typeahead(-1); // keys are read by the keyboard, never by curses
    InitColours();
    PrepareLeaveBytes();
    InstallSignalHandlers();
    std::atexit([] { StopTerminal(); }); // also when the program ends without its exit path
    running = true;
    changed = true;
    resized = true; // a resize before the handler was in place
    WakePainter();
    std::thread(RunPainter).detach();
    return TerminalStart::Started;
}

void ScreenChanged()
{
    std::lock_guard<std::mutex> lock(cursesMutex);
    if (!running || changed)
        return;
    changed = true;
    WakePainter();
}

void Beep()
{
    std::lock_guard<std::mutex> lock(cursesMutex);
    if (running)
        beep();
}

void StopTerminal(const Snapshot* keep)
{
    std::lock_guard<std::mutex> lock(cursesMutex);
    if (!running)
        return;
    running = false;
    WakePainter();
    endwin();
    if (keep)
        WriteScreenText(*keep);
    else
        belowStation.WriteTo(terminalFd);
    terminalGivenBack = true;
    if (fallbackTerminal)
        Say(TermSetting() + ": no terminal description; the screen was drawn as for " + fallbackTerminal);
}

} // namespace bios::display
