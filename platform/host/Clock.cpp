#include "platform/host/Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace host {
namespace {

constexpr uint64_t kMsPerDay = 24ull * 3600 * 1000;
using SteadyClock = std::chrono::steady_clock;

uint64_t LocalTimeOfDayMs()
{
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count();
    if (ms < 0)
        ms = 0;
    return (uint64_t(local.tm_hour) * 3600 + uint64_t(local.tm_min) * 60 + uint64_t(local.tm_sec)) * 1000 +
           uint64_t(ms) % 1000;
}

struct Event {
    uint64_t atMs;
    std::function<void()> fn;
};

// A thread blocked in WaitUntil on the host clock. The thread that ran an event
// checks its condition after it and wakes it only when the condition holds, so a
// wait costs no thread switch for the events that do not end it.
struct Waiter {
    const std::function<bool()>* ready;
    bool checking = false;  // a thread that ran an event is running ready()
    bool recheck = false;   // another event ended meanwhile: run it again
    bool satisfied = false; // ready() returned true there
    bool leaving = false;   // the waiter wants to return once checking ends
};

// All clock state, under one mutex. Never destroyed, so that the detached timer
// thread and late callers at exit never see it gone.
struct ClockState {
    std::mutex mutex;
    std::condition_variable waiters; // woken by Notify and by a satisfied or leaving Waiter
    std::condition_variable timer;   // wakes the host timer thread
    uint64_t generation = 0;         // counts Notify calls
    uint64_t eventsRun = 0;          // counts the events run on the host clock
    std::list<Waiter*> sleeping;     // host-clock waiters, checked after every event
    uint64_t timerWakeMs = 0;        // when the sleeping timer thread wakes by itself; 0 while it runs

    SteadyClock::time_point start = SteadyClock::now();
    bool isVirtual = false;
    uint64_t virtualNowMs = 0;

    // Local time of day when the clock started, at NowMs() == startNowMs.
    uint64_t localAtStartMs = LocalTimeOfDayMs();
    uint64_t startNowMs = 0;
    uint64_t starts = 0; // counts the switches of clocks

    // Events ordered by time, then by scheduling order.
    std::map<std::pair<uint64_t, EventId>, std::function<void()>> events;
    std::map<EventId, uint64_t> eventTimes;
    EventId nextId = 1;
    std::thread timerThread;
    bool timerStopping = false; // the program ends: the timer thread returns

    uint64_t HostNowMs() const
    {
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
    }
    uint64_t NowMsLocked() const { return isVirtual ? virtualNowMs : HostNowMs(); }

    // Removes and returns the earliest event when it is due at or before limitMs.
    bool TakeEventDueBy(uint64_t limitMs, Event* event)
    {
        if (events.empty() || events.begin()->first.first > limitMs)
            return false;
        auto first = events.begin();
        event->atMs = first->first.first;
        event->fn = std::move(first->second);
        eventTimes.erase(first->first.second);
        events.erase(first);
        return true;
    }

    void WakeWaitersLocked()
    {
        ++generation;
        waiters.notify_all();
    }
};

ClockState& State()
{
    static ClockState* state = new ClockState;
    return *state;
}

// Touch the state during static initialisation so that "since start" means
// since program start, not since the first call.
[[maybe_unused]] const bool startNoted = (State(), true);

// Runs each sleeping waiter's condition (without the clock lock: it may take
// the interrupt lock and schedule events) and wakes those it satisfies.
void CheckSleepingWaitersLocked(ClockState& s, std::unique_lock<std::mutex>& lock)
{
    bool wake = false;
    for (auto it = s.sleeping.begin(); it != s.sleeping.end(); ++it) {
        Waiter* w = *it;
        if (w->satisfied || w->leaving)
            continue;
        if (w->checking) { // on another thread, maybe from before this event
            w->recheck = true;
            continue;
        }
        w->checking = true;
        bool ready;
        do {
            w->recheck = false;
            lock.unlock();
            ready = (*w->ready)();
            lock.lock();
        } while (!ready && w->recheck);
        w->checking = false; // the waiter leaves the list only once this is false
        if (ready)
            w->satisfied = true;
        wake = wake || ready || w->leaving;
    }
    if (wake)
        s.waiters.notify_all();
}

void RunTimerThread()
{
    ClockState& s = State();
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        if (s.timerStopping)
            return;
        if (s.isVirtual || s.events.empty()) {
            s.timerWakeMs = kForever;
            s.timer.wait(lock);
            s.timerWakeMs = 0;
            continue;
        }
        uint64_t next = s.events.begin()->first.first;
        uint64_t now = s.HostNowMs();
        if (next > now) {
            s.timerWakeMs = next;
            s.timer.wait_until(lock, s.start + std::chrono::milliseconds(next));
            s.timerWakeMs = 0;
            continue;
        }
        Event event;
        s.TakeEventDueBy(now, &event);
        lock.unlock();
        event.fn();
        lock.lock();
        ++s.eventsRun;
        CheckSleepingWaitersLocked(s, lock);
    }
}

// Registered when the thread starts, so it runs before the static objects
// constructed earlier are destroyed: no event runs on a half-destroyed program.
void StopTimerThread()
{
    ClockState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.timerStopping = true;
        s.timer.notify_one();
    }
    if (s.timerThread.joinable() && s.timerThread.get_id() != std::this_thread::get_id())
        s.timerThread.join();
}

void StartTimerThreadLocked(ClockState& s)
{
    if (s.timerThread.joinable() || s.timerStopping)
        return;
    s.timerThread = std::thread(RunTimerThread);
    std::atexit(StopTimerThread);
}

// What a waiter saw before it checked its condition: a Notify or an event
// since then may have made it ready before the waiter sleeps.
struct Seen {
    uint64_t generation, eventsRun;
};

// Sleeps until a Notify, the deadline, a clock switch, or the timer thread
// finding ready() true after an event; true in the last case. Does not sleep
// when a Notify or an event came since `seen` (its check may be stale).
bool SleepHost(ClockState& s, const std::function<bool()>& ready, uint64_t deadlineMs, Seen seen)
{
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.isVirtual || s.generation != seen.generation || s.eventsRun != seen.eventsRun || s.HostNowMs() >= deadlineMs)
        return false;
    Waiter w{&ready};
    auto self = s.sleeping.insert(s.sleeping.end(), &w);
    auto woken = [&] { return w.satisfied || s.generation != seen.generation; };
    if (deadlineMs == kForever)
        s.waiters.wait(lock, woken);
    else
        s.waiters.wait_until(lock, s.start + std::chrono::milliseconds(deadlineMs), woken);
    w.leaving = true;
    s.waiters.wait(lock, [&] { return !w.checking; });
    s.sleeping.erase(self);
    return w.satisfied;
}

bool WaitHost(ClockState& s, const std::function<bool()>& ready, uint64_t deadlineMs)
{
    for (;;) {
        Seen seen{};
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            seen = {s.generation, s.eventsRun};
        }
        if (ready())
            return true;
        if (SleepHost(s, ready, deadlineMs, seen))
            return true;
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.isVirtual)
            return false; // the clock was switched under the wait
        if (s.HostNowMs() >= deadlineMs)
            break;
    }
    return ready();
}

bool WaitVirtual(ClockState& s, const std::function<bool()>& ready, uint64_t deadlineMs)
{
    for (;;) {
        if (ready())
            return true;
        Event event;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (!s.TakeEventDueBy(deadlineMs, &event)) {
                if (deadlineMs != kForever && deadlineMs > s.virtualNowMs)
                    s.virtualNowMs = deadlineMs;
                break;
            }
            if (event.atMs > s.virtualNowMs)
                s.virtualNowMs = event.atMs;
        }
        event.fn();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.WakeWaitersLocked();
    }
    return ready();
}

} // namespace

uint64_t NowMs()
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.NowMsLocked();
}

bool WaitUntil(const std::function<bool()>& ready, uint64_t deadlineMs)
{
    ClockState& s = State();
    bool isVirtual;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        isVirtual = s.isVirtual;
    }
    return isVirtual ? WaitVirtual(s, ready, deadlineMs) : WaitHost(s, ready, deadlineMs);
}

bool RunHere(const std::function<bool()>& fn)
{
    ClockState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.isVirtual)
            return false;
    }
    if (!fn())
        return false;
    std::unique_lock<std::mutex> lock(s.mutex);
    ++s.eventsRun;
    CheckSleepingWaitersLocked(s, lock);
    return true;
}

void Notify()
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.WakeWaitersLocked();
}

EventId Schedule(uint64_t atMs, std::function<void()> fn)
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    EventId id = s.nextId++;
    s.events.emplace(std::make_pair(atMs, id), std::move(fn));
    s.eventTimes.emplace(id, atMs);
    if (!s.isVirtual) {
        StartTimerThreadLocked(s);
        if (atMs < s.timerWakeMs) // 0 while it runs: it sees the event anyway
            s.timer.notify_one();
    }
    return id;
}

void Cancel(EventId id)
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto found = s.eventTimes.find(id);
    if (found == s.eventTimes.end())
        return;
    s.events.erase(std::make_pair(found->second, id));
    s.eventTimes.erase(found);
}

LocalTime LocalTimeNow()
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return LocalTime{s.localAtStartMs + (s.NowMsLocked() - s.startNowMs), s.starts};
}

namespace test {

void UseVirtualClock(uint64_t timeOfDayMs)
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.isVirtual = true;
    s.virtualNowMs = 0;
    s.localAtStartMs = timeOfDayMs % kMsPerDay;
    s.startNowMs = 0;
    ++s.starts;
    s.events.clear();
    s.eventTimes.clear();
    s.WakeWaitersLocked();
}

void UseHostClock()
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.isVirtual = false;
    s.startNowMs = s.HostNowMs();
    s.localAtStartMs = LocalTimeOfDayMs();
    ++s.starts;
    s.events.clear();
    s.eventTimes.clear();
    s.WakeWaitersLocked();
    s.timer.notify_one();
}

bool IsVirtual()
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.isVirtual;
}

size_t PendingEvents()
{
    ClockState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.events.size();
}

void Advance(uint64_t ms)
{
    ClockState& s = State();
    uint64_t target;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        target = s.virtualNowMs + ms;
    }
    WaitVirtual(
        s, [] { return false; }, target);
}

} // namespace test
} // namespace host
