// Time and waiting, a host facility under every layer of the platform (the
// serial driver, the BIOS and the kit wait here; the BIOS time of day and
// delay, bios/Timer.h, count on it). Nothing in the system busy-waits: every
// wait blocks here until it is woken (Notify), a timed event runs, or its
// deadline passes.
//
// Host clock: NowMs is a steady clock since start, timed events run on a timer
// thread. Virtual clock (tests): time stands still until a wait advances it to
// the next timed event or to the wait's deadline, whichever is first; timed
// events then run on the waiting thread. A wait whose deadline is infinite and
// that has no event left to advance to returns false at once instead of hanging.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace host {

constexpr uint64_t kForever = UINT64_MAX;

// Milliseconds since program start.
uint64_t NowMs();

// Blocks until ready() is true (checked at once, after every Notify and after
// every timed event) or the clock reaches deadlineMs. Returns ready(). On the
// host clock the check after a timed event runs on the timer thread while the
// caller sleeps, so that events which leave it unready cost no thread switch:
// ready() must be safe to call from there (it may take the interrupt lock, but
// must not wait).
bool WaitUntil(const std::function<bool()>& ready, uint64_t deadlineMs);

// Wakes every waiter so that it checks its condition again. Safe from any thread.
void Notify();

// Runs fn at once on the calling thread as an event due now would run: on
// the host clock the sleeping waiters are checked after it, when fn returns
// true (it did its work here). On the virtual clock, where events run only on
// waiting threads, fn is not called and the result is false.
bool RunHere(const std::function<bool()>& fn);

// Runs fn at atMs (see above for which thread); events due at the same time run
// in the order they were scheduled. Returns an id for Cancel. Cancel of an
// event that has run, or is running, does nothing.
using EventId = uint64_t;
EventId Schedule(uint64_t atMs, std::function<void()> fn);
void Cancel(EventId id);

// Local time as a PC's timer counts it: ms is milliseconds since the midnight
// before the clock started, counted from the host's local time of day then (at
// program start; in tests, at the last switch of clocks), so that later
// changes of the host's wall clock (daylight saving, time sync) do not move it.
// start tells which start of the clock that is (0 at program start, one more
// at each switch of clocks), so that a reader can tell when days counted
// before are void.
struct LocalTime {
    uint64_t ms;
    uint64_t start;
};
LocalTime LocalTimeNow();

namespace test {
// Switching clocks drops every scheduled event.
// Switches to the virtual clock at 0 ms, with the local time of day at timeOfDayMs.
void UseVirtualClock(uint64_t timeOfDayMs = 12ull * 3600 * 1000);
void UseHostClock();
bool IsVirtual();
// Events scheduled and not yet run.
size_t PendingEvents();
// Advances virtual time by ms, running the events that fall due.
void Advance(uint64_t ms);
} // namespace test

} // namespace host
