// Requests to stop: outside a hold they end the program by their signal with
// the terminal given back first; inside a hold they wait for its end, and a
// hold kept past its bound lets them end the program after all. Each case
// runs in a child process of its own (a death test), as the handlers are
// the process's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "platform/host/StopSignals.h"

namespace {

void SayRestored()
{
    constexpr char kText[] = "terminal given back\n";
    (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
}

class StopSignalsTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StopSignalsTest, ARequestOutsideAHoldEndsTheProgramByItsSignalAfterTheRestore)
{
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(
            {
                std::signal(signal, SIG_DFL);
                host::SetSignalRestore(SayRestored);
                host::InstallStopSignals();
                host::StopSignalHold(60).End(); // an ended hold holds nothing
                raise(signal);
                _exit(0);
            },
            ::testing::KilledBySignal(signal), "terminal given back");
    }
}

TEST_F(StopSignalsTest, RequestsInAHoldWaitForItsEndAndTheFirstIsTold)
{
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(
            {
                std::signal(signal, SIG_DFL);
                host::SetSignalRestore(SayRestored);
                host::InstallStopSignals();
                host::StopSignalHold hold(60);
                raise(signal);
                raise(SIGTERM); // a second request changes nothing
                const int held = hold.End();
                _exit(held == signal ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "^$");
    }
}

TEST_F(StopSignalsTest, AnIgnoredSignalStaysIgnored)
{
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            host::InstallStopSignals();
            raise(SIGHUP);
            host::StopSignalHold hold(60);
            raise(SIGHUP);
            _exit(hold.End() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(StopSignalsTest, AHoldKeptPastItsBoundLetsTheRequestEndTheProgram)
{
    EXPECT_EXIT(
        {
            host::SetSignalRestore(SayRestored);
            host::InstallStopSignals();
            host::StopSignalHold hold(1);
            raise(SIGTERM);
            for (;;)
                pause(); // the bound's alarm ends the wait
        },
        ::testing::KilledBySignal(SIGTERM), "terminal given back");
}

TEST_F(StopSignalsTest, AHoldLeftWithoutItsEndStillEndsTheProgramForItsRequest)
{
    EXPECT_EXIT(
        {
            host::InstallStopSignals();
            {
                host::StopSignalHold hold(60);
                raise(SIGHUP);
            }
            _exit(0);
        },
        ::testing::KilledBySignal(SIGHUP), "");
}

} // namespace
