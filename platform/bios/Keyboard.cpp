#include "platform/bios/Keyboard.h"

#include "platform/bios/Console.h"
#include "platform/bios/Display.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/KeyboardBackend.h"
#include "platform/host/Clock.h"
#include "platform/host/ProgramExit.h"
#include "platform/host/StopSignals.h"
#include "platform/pc/Interrupts.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <memory>
#include <mutex>

namespace bios {
namespace {

using keyboard::kBreak;
using keyboard::KeyboardBackend;

constexpr int kPrintScreenInterrupt = 0x05;

struct KeyboardState {
    std::mutex mutex;
    std::condition_variable arrived; // for a wait the virtual clock cannot block
    std::deque<int> keys;
    std::unique_ptr<KeyboardBackend> source; // none until the first key is asked for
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

// The keys of the display, once it is decided.
void StartSource(KeyboardState& s)
{
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.source)
            return;
    }
    std::unique_ptr<KeyboardBackend> source = display::KeysOfDisplay();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.source)
        return;
    s.source = std::move(source);
    if (!s.source->Start())
        s.endOfInput = true;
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

namespace keyboard {

void Deliver(int key)
{
    if (keysDropped && key != kBreak)
        return;
    if (key == KEY_F12) {
        pc::RaiseInterrupt(kPrintScreenInterrupt);
        return;
    }
    KeyboardState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.keys.push_back(key);
    }
    s.arrived.notify_all();
    host::Notify();
}

void EndOfInput()
{
    KeyboardState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.endOfInput = true;
    }
    s.arrived.notify_all();
    host::Notify();
}

} // namespace keyboard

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
            if (s.source && s.source->EndIsHangUp() && host::KeepStopRequest(SIGHUP))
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
    if (s.source)
        s.source->DiscardTypeAhead(s.keys);
}

void DropKeys(bool on) { keysDropped = on; }

void SetBreakCheck(bool on) { breakCheck.store(on); }
bool BreakCheck() { return breakCheck.load(); }

namespace test {
namespace {
// A new key source whose reader starts now: no keys yet, input open while it
// has keys of its own.
void Restart(std::unique_ptr<KeyboardBackend> source)
{
    KeyboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.keys.clear();
    s.source = std::move(source);
    s.endOfInput = !s.source->Start();
}
} // namespace

void UseKeyQueue() { Restart(keyboard::HeadlessKeyboard()); }

void PushKey(int key) { keyboard::Deliver(key); }

void PushKeys(const char* text)
{
    for (const char* p = text; *p; ++p)
        PushKey(*p == '\n' ? KEY_ENTER : static_cast<unsigned char>(*p));
}

void UseScriptedInput(int fd) { Restart(keyboard::PlainKeyboard(fd)); }

void UseTerminalInput(int fd, KeyDialect dialect) { Restart(keyboard::TerminalKeyboard(fd, dialect)); }

void PushBreak() { keyboard::Deliver(kBreak); }

bool KeyQueueEmpty()
{
    KeyboardState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.keys.empty();
}

} // namespace test
} // namespace bios
