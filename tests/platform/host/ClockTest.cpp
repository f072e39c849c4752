/*
 * Checks the scheduler and WaitUntil under two clocks. With the virtual clock, time moves only
 * when a test waits or advances it, so exact times can be compared. With the host clock, events
 * run on a timer thread while the test thread sleeps, so those tests share atomics and check only
 * bounds on time.
 */
#include "platform/host/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using host::kForever;
using host::NowMs;
using host::WaitUntil;

class VirtualClock : public ::testing::Test {
protected:
    // Each test starts at time 0, which the absolute times used below depend on.
    void SetUp() override { host::test::UseVirtualClock(); }
    void TearDown() override { host::test::UseHostClock(); }
};

TEST_F(VirtualClock, EventsRunInTimeThenSchedulingOrderAtTheirOwnTime)
{
    std::vector<std::string> runs;
    // Builds an event that records its name and the time at which it runs, such as "a@10".
    auto note = [&](const char* name) {
        return [&runs, name] { runs.push_back(name + std::string("@") + std::to_string(NowMs())); };
    };
    host::Schedule(30, note("c"));
    host::Schedule(10, note("a"));
    host::Schedule(10, note("b"));
    host::EventId cancelled = host::Schedule(20, note("cancelled"));
    host::Cancel(cancelled);

    // The wait ends at 25, after a and b at 10 but before c at 30. Advancing by 100 then reaches
    // 125 and runs c on the way, with the clock showing 30.
    EXPECT_FALSE(WaitUntil([] { return false; }, NowMs() + 25));
    EXPECT_EQ(NowMs(), 25u);
    host::test::Advance(100);
    EXPECT_EQ(NowMs(), 125u);
    EXPECT_EQ(runs, (std::vector<std::string>{"a@10", "b@10", "c@30"}));
}

TEST_F(VirtualClock, WaitStopsAtTheEventThatMakesItReady)
{
    bool replied = false;
    host::Schedule(320, [&] { replied = true; });
    host::Schedule(900, [] {});
    // The condition is tested again after the event at 320, so the clock stops there and goes on
    // neither to 900 nor to the deadline.
    EXPECT_TRUE(WaitUntil([&] { return replied; }, 1000));
    EXPECT_EQ(NowMs(), 320u);
}

TEST_F(VirtualClock, WaitThatIsNeverReadyEndsAtItsDeadlineAndLeavesLaterEvents)
{
    bool late = false;
    host::Schedule(500, [&] { late = true; });
    EXPECT_FALSE(WaitUntil([] { return false; }, 200));
    EXPECT_EQ(NowMs(), 200u);
    EXPECT_FALSE(late);
    // A deadline already passed still runs what is due, and does not go back.
    EXPECT_FALSE(WaitUntil([] { return false; }, 100));
    EXPECT_EQ(NowMs(), 200u);
}

TEST_F(VirtualClock, ForeverWaitRunsEventsThenGivesUpWhenNoneAreLeft)
{
    int count = 0;
    // An event that schedules the next one, three times.
    std::function<void()> tick = [&] {
        if (++count < 3)
            host::Schedule(NowMs() + 100, tick);
    };
    host::Schedule(100, tick);
    EXPECT_FALSE(WaitUntil([] { return false; }, kForever));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(NowMs(), 300u);
    EXPECT_FALSE(WaitUntil([] { return false; }, kForever)); // nothing left: at once
}

TEST_F(VirtualClock, TenAttemptsOf320MsTakeNoRealTime)
{
    // Each deadline counts from the time the previous wait ended, so ten waits add up to 3200.
    for (int attempt = 0; attempt < 10; ++attempt)
        EXPECT_FALSE(WaitUntil([] { return false; }, NowMs() + 320));
    EXPECT_EQ(NowMs(), 3200u);
}

TEST(HostClock, NotifyFromAnotherThreadWakesAForeverWait)
{
    host::test::UseHostClock();
    std::atomic<bool> flag{false};
    std::thread other([&] {
        // The flag is set before the notification; the other way round, the waiter could wake,
        // find it still false and sleep again. If the thread finishes before the wait starts, the
        // first check already succeeds.
        flag = true;
        host::Notify();
    });
    EXPECT_TRUE(WaitUntil([&] { return flag.load(); }, kForever));
    other.join();
}

TEST(HostClock, TimedEventRunsOnTheTimerThreadAndWakesTheWaiter)
{
    host::test::UseHostClock();
    std::atomic<bool> ran{false};
    std::thread::id eventThread;
    uint64_t scheduledFor = NowMs() + 5;
    host::Schedule(scheduledFor, [&] {
        // The id is stored before ran is set. Once the waiter has seen ran as true, it can read
        // the plain variable without a race.
        eventThread = std::this_thread::get_id();
        ran = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return ran.load(); }, kForever));
    EXPECT_GE(NowMs(), scheduledFor);
    EXPECT_NE(eventThread, std::this_thread::get_id());
}

TEST(HostClock, WaiterSleepsThroughEventsThatLeaveItUnready)
{
    host::test::UseHostClock();
    constexpr int kEvents = 20;
    std::atomic<int> ran{0};
    uint64_t start = NowMs();
    for (int i = 1; i <= kEvents; ++i)
        host::Schedule(start + uint64_t(i), [&] { ++ran; });
    const std::thread::id waiter = std::this_thread::get_id();
    int checksOnWaiter = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            // The condition may be evaluated on either thread. Only the waiter touches the
            // counter, so it needs no atomic.
            if (std::this_thread::get_id() == waiter)
                ++checksOnWaiter;
            return ran.load() == kEvents;
        },
        kForever));
    // Before it sleeps, and again only when an event ran between that check
    // and the sleep (it may have missed it); the timer thread checks after
    // each event, so the waiter's own checks do not follow the events.
    EXPECT_LE(checksOnWaiter, 3);
}

TEST(HostClock, DeadlineEndsAWaitAndCancelledEventsNeverRun)
{
    host::test::UseHostClock();
    uint64_t deadline = NowMs() + 20;
    EXPECT_FALSE(WaitUntil([] { return false; }, deadline));
    // Real time may overshoot the deadline, so only the lower bound is checked.
    EXPECT_GE(NowMs(), deadline);

    // Cancelled well before it falls due; a later event shows the timer went past it.
    std::atomic<bool> cancelledRan{false}, laterRan{false};
    host::Cancel(host::Schedule(NowMs() + 100, [&] { cancelledRan = true; }));
    host::Schedule(NowMs() + 150, [&] { laterRan = true; });
    EXPECT_TRUE(WaitUntil([&] { return laterRan.load(); }, kForever));
    EXPECT_FALSE(cancelledRan.load());
}

} // namespace
