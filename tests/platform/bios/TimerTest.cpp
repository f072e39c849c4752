/*
 * Checks the BIOS tick count, its midnight flag and the delay call against a virtual clock,
 * installed before each test and removed after it, so that whole days pass without real waiting.
 */
#include "platform/bios/Timer.h"

#include <gtest/gtest.h>

#include "platform/host/Clock.h"

namespace {

class VirtualClock : public ::testing::Test {
protected:
    void SetUp() override { host::test::UseVirtualClock(); }
    void TearDown() override { host::test::UseHostClock(); }
};

TEST_F(VirtualClock, TimeOfDayTicksAndMidnightFlagOnce)
{
    const uint64_t dayMs = 24ull * 3600 * 1000;
    struct Case {
        uint64_t startMs;
        // Ticks are rounded down: twelve hours give 786520, so one hour is 65543.33 and reads as
        // 65543, and the day's last millisecond still has the day's last tick.
        long ticks;
    } cases[] = {{0, 0}, {3600 * 1000, 65543}, {12 * 3600 * 1000, 786520}, {dayMs - 1, long(bios::kTicksPerDay) - 1}};
    for (const Case& c : cases) {
        host::test::UseVirtualClock(c.startMs);
        long ticks = -1;
        EXPECT_EQ(bios::_bios_timeofday(&ticks), 0) << c.startMs;
        EXPECT_EQ(ticks, c.ticks) << c.startMs;
    }

    host::test::UseVirtualClock(dayMs - 1000);
    long ticks = 0;
    bios::_bios_timeofday(&ticks);
    bios::delay(2000);
    EXPECT_EQ(bios::_bios_timeofday(&ticks), 1);
    EXPECT_EQ(ticks, 18); // one second after midnight
    EXPECT_EQ(bios::_bios_timeofday(&ticks), 0);
    // A full day later the tick count is the same, but midnight has passed again, so the flag
    // returns.
    bios::delay(unsigned(dayMs));
    EXPECT_EQ(bios::_bios_timeofday(&ticks), 1);
    EXPECT_EQ(ticks, 18);
}

TEST_F(VirtualClock, DelayWaitsItsMillisecondsAndRunsWhatFallsDue)
{
    bool ran = false;
    host::Schedule(10, [&] { ran = true; });
    bios::delay(25);
    EXPECT_EQ(host::NowMs(), 25u);
    EXPECT_TRUE(ran);
}

} // namespace
