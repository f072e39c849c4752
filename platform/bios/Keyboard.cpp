#include "platform/bios/Keyboard.h"

#include "platform/bios/Console.h"
#include "platform/bios/Display.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/KeyDecoder.h"
#include "platform/host/Clock.h"
#include "platform/host/ProgramExit.h"
#include "platform/host/StopSignals.h"
#include "platform/pc/Interrupts.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bios {
namespace {

// Ctrl-C from the terminal, taken out of the queue as the break.
constexpr int kBreak = -1;
constexpr int kPrintScreenInterrupt = 0x05;

enum class Source { Undecided, Queue, Terminal, StandardInput };

struct KeyboardState {
    std::mutex mutex;
    std::condition_variable arrived; // for a wait the virtual clock cannot block
    std::deque<int> keys;
    Source source = Source::Undecided;
    bool endOfInput = false;
    int endOfInputStatus = 1;
    void (*endOfInputHandler)() = nullptr;
};

KeyboardState& State()
{
    static KeyboardState* state = new KeyboardState;
    return *state;
}

std::atomic<bool> breakCheck{true};
std::atomic<bool> keysDropped{false};

void Deliver(KeyboardState& s, int key)
{
    if (keysDropped && key != kBreak)
        return;
    if (key == KEY_F12) {
        pc::RaiseInterrupt(kPrintScreenInterrupt);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.keys.push_back(key);
    }
    s.arrived.notify_all();
    host::Notify();
}

void EndInput(KeyboardState& s)
{
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.endOfInput = true;
    }
    s.arrived.notify_all();
    host::Notify();
}

// Scripted input from fd (standard input that is not a terminal).
void ReadScriptedInput(int fd)
{
    KeyboardState& s = State();
    ScriptedBytes script;
    unsigned char buffer[256];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            int key = script.Key(buffer[i]);
            if (key != kIgnored)
                Deliver(s, key);
        }
    }
    EndInput(s);
}

void DeliverTerminalKeys(KeyboardState& s, const std::vector<int>& keys)
{
    for (int key : keys)
        Deliver(s, key == KEY_CTRL_C ? kBreak : key);
}

// Keys from a terminal on fd: escape sequences decoded; an incomplete key is
// decided when nothing more comes within its wait (a lone ESC is then the
// Escape key). Ctrl-C is the break. Blocks in poll without a timeout while
// nothing is pending; the end of input or a hang-up ends the reader.
void ReadTerminal(int fd, KeyDialect dialect)
{
    KeyboardState& s = State();
    TerminalBytes terminal(dialect);
    unsigned char buffer[256];
    for (;;) {
        pollfd input{fd, POLLIN, 0};
        int ready = poll(&input, 1, terminal.WaitMs());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0) {
            DeliverTerminalKeys(s, terminal.Decide());
            continue;
        }
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            break;
        DeliverTerminalKeys(s, terminal.Add(buffer, size_t(got)));
    }
    DeliverTerminalKeys(s, terminal.Decide());
    EndInput(s);
}

void StartSource(KeyboardState& s)
{
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.source != Source::Undecided)
        return;
    lock.unlock();
    display::Mode mode = display::CurrentMode();
    lock.lock();
    if (s.source != Source::Undecided)
        return;
    if (mode == display::Mode::Terminal) {
        s.source = Source::Terminal;
        std::thread(ReadTerminal, display::TerminalKeysFd(), DialectOfTerminal(std::getenv("TERM"))).detach();
    } else if (mode == display::Mode::Plain) {
        s.source = Source::StandardInput;
        std::thread(ReadScriptedInput, STDIN_FILENO).detach();
    } else {
        s.source = Source::Queue;
        s.endOfInput = true; // a headless screen has no keys but the test's
    }
}

// The next key, taken or not, or 0 when none is waiting. Acts on a break:
// ends the program while break checking is on, else drops it.
int NextKey(KeyboardState& s, bool take)
{
    for (;;) {
        int key;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.keys.empty())
                return 0;
            key = s.keys.front();
            if (take || key == kBreak)
                s.keys.pop_front();
        }
        if (key != kBreak)
            return key;
        if (breakCheck.load())
            host::exit(s.endOfInputStatus);
    }
}

bool KeyOrEnd(KeyboardState& s)
{
    std::lock_guard<std::mutex> lock(s.mutex);
    return !s.keys.empty() || s.endOfInput;
}

void WaitForKeyOrEnd(KeyboardState& s)
{
    FlushConsole();
    if (host::WaitUntil([&s] { return KeyOrEnd(s); }, host::kForever))
        return;
    // The virtual clock returns at once when it has nothing to advance to; a
    // key from the terminal or standard input can still come.
    std::unique_lock<std::mutex> lock(s.mutex);
    s.arrived.wait(lock, [&s] { return !s.keys.empty() || s.endOfInput; });
}

} // namespace

int bioskey(int cmd)
{
    KeyboardState& s = State();
    StartSource(s);
    if (cmd != 0)
        return NextKey(s, false);
    for (;;) {
        WaitForKeyOrEnd(s);
        int key = NextKey(s, true);
        if (key) {
            display::KeyTaken();
            return key;
        }
        std::unique_lock<std::mutex> lock(s.mutex);
        if (s.keys.empty() && s.endOfInput) {
            // The terminal hung up in the middle of a pager command: Esc
            // answers its questions until it has finished, then the station
            // stops as for the hang-up's signal.
            if (s.source == Source::Terminal && host::KeepStopRequest(SIGHUP))
                return KEY_ESCAPE;
            int status = s.endOfInputStatus;
            void (*handler)() = s.endOfInputHandler;
            s.endOfInputHandler = nullptr;
            lock.unlock();
            if (handler)
                handler();
            host::exit(status);
        }
    }
}

bool WaitForKey(uint64_t deadlineMs)
{
    KeyboardState& s = State();
    StartSource(s);
    FlushConsole();
    return host::WaitUntil([&s] { return KeyOrEnd(s); }, deadlineMs);
}

bool KeyWaiting()
{
    KeyboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return !s.keys.empty();
}

void SetEndOfInputStatus(int status)
{
    KeyboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.endOfInputStatus = status;
}

void SetEndOfInputHandler(void (*handler)())
{
    KeyboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.endOfInputHandler = handler;
}

bool KeysExhausted()
{
    KeyboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.endOfInput && s.keys.empty();
}

void DiscardTypeAhead()
{
    KeyboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.source == Source::Terminal)
        std::erase_if(s.keys, [](int key) { return key != kBreak; });
}

void DropKeys(bool on) { keysDropped = on; }

void SetBreakCheck(bool on) { breakCheck.store(on); }
bool BreakCheck() { return breakCheck.load(); }

namespace test {

void UseKeyQueue()
{
    KeyboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.source = Source::Queue;
    s.keys.clear();
    s.endOfInput = true;
}

void PushKey(int key) { Deliver(State(), key); }

void PushKeys(const char* text)
{
    for (const char* p = text; *p; ++p)
        PushKey(*p == '\n' ? KEY_ENTER : static_cast<unsigned char>(*p));
}

namespace {
// A new key source whose reader is about to start: no keys yet, input open.
void Restart(Source source)
{
    KeyboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.source = source;
    s.keys.clear();
    s.endOfInput = false;
}
} // namespace

void UseScriptedInput(int fd)
{
    Restart(Source::StandardInput);
    std::thread(ReadScriptedInput, fd).detach();
}

void UseTerminalInput(int fd, KeyDialect dialect)
{
    Restart(Source::Terminal);
    std::thread(ReadTerminal, fd, dialect).detach();
}

void PushBreak() { Deliver(State(), kBreak); }

bool KeyQueueEmpty()
{
    KeyboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.keys.empty();
}

} // namespace test
} // namespace bios
