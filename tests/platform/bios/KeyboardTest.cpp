/*
 * Reads keys through bioskey from each kind of source: a queue filled by the test, scripted input
 * and terminal input. Argument 0 takes the next key and 1 only looks at it. A read past the end of
 * the input, or one that meets a break, ends the program; the fixture has that exit thrown as an
 * exception, so a test can catch it and compare the status. Key source, clock, exit status, break
 * checking and interrupt vectors are process-wide, so SetUp puts them in a known state before each
 * test.
 */
#include "platform/bios/Keyboard.h"
#include "platform/bios/Console.h"
#include "platform/bios/KeyCodes.h"
#include "platform/host/Clock.h"
#include "platform/host/ProgramExit.h"
#include "platform/host/StopSignals.h"
#include "platform/kit/Kit.h"
#include "platform/pc/Interrupts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bios::bioskey;

// Global because the interrupt handler is a plain function without arguments and has no other
// place to count.
std::atomic<int> printScreens{0};
void CountPrintScreen() { ++printScreens; }

// The status the program ended with when a read ends it, or -1.
int ExitStatusOfRead()
{
    // Needs the exit interception that SetUp turns on. When -1 is returned, a key was there and
    // has been taken.
    try {
        bioskey(0);
    } catch (const host::test::ProgramExited& exited) {
        return exited.status;
    }
    return -1;
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::test::UseVirtualClock();
        bios::test::UseHeadlessScreen();
        bios::test::UseKeyQueue();
        bios::SetEndOfInputStatus(1);
        bios::SetBreakCheck(true);
        host::test::InterceptExit(true);
        pc::test::ResetVectors();
        printScreens = 0;
    }
    // Real exits and the host clock are restored, so tests outside this fixture are not affected.
    void TearDown() override
    {
        host::test::InterceptExit(false);
        bios::SetBreakCheck(true);
        host::test::UseHostClock();
    }
};

TEST_F(Keyboard, PeekLeavesTheKeyAndReadTakesItInOrder)
{
    // Looking at an empty queue returns 0 and does not end the program, unlike taking a key from
    // it.
    EXPECT_EQ(bioskey(1), 0);
    bios::test::PushKey(0x3B00);
    bios::test::PushKeys("a\n");
    EXPECT_EQ(bioskey(1), 0x3B00);
    EXPECT_EQ(bioskey(1), 0x3B00);
    EXPECT_EQ(bioskey(0), 0x3B00);
    EXPECT_EQ(bioskey(0), 'a');
    EXPECT_FALSE(bios::test::KeyQueueEmpty());
    EXPECT_FALSE(bios::KeysExhausted());
    EXPECT_EQ(bioskey(0), 0x000D);
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
    EXPECT_TRUE(bios::KeysExhausted());
}

TEST_F(Keyboard, ReadingPastTheLastKeyEndsTheProgramWithTheStatusSet)
{
    EXPECT_EQ(ExitStatusOfRead(), 1);
    bios::SetEndOfInputStatus(24);
    bios::test::PushKey('x');
    EXPECT_EQ(bioskey(0), 'x');
    EXPECT_EQ(ExitStatusOfRead(), 24);
}

TEST_F(Keyboard, F12RaisesThePrintScreenInterruptAndIsNoKey)
{
    pc::_dos_setvect(0x05, CountPrintScreen);
    bios::test::PushKey(0x8600);
    bios::test::PushKey('k');
    // Checked before any read: the interrupt is raised when the key arrives, not when it is taken.
    EXPECT_EQ(printScreens.load(), 1);
    EXPECT_EQ(bioskey(0), 'k');
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
}

TEST_F(Keyboard, KeysComingWhileDroppedAreLostButABreakStillBreaks)
{
    pc::_dos_setvect(0x05, CountPrintScreen);
    bios::DropKeys(true);
    // Keys are dropped as they arrive, so turning the dropping off again does not bring them back,
    // and a dropped F12 raises no interrupt.
    bios::test::PushKey('7');
    bios::test::PushKey(0x8600);
    bios::DropKeys(false);
    bios::test::PushKey('k');
    EXPECT_EQ(printScreens.load(), 0);
    EXPECT_EQ(bioskey(0), 'k');
    EXPECT_TRUE(bios::test::KeyQueueEmpty());

    bios::SetEndOfInputStatus(7);
    bios::DropKeys(true);
    bios::test::PushBreak();
    bios::DropKeys(false);
    EXPECT_EQ(ExitStatusOfRead(), 7);
}

// Typed ahead on the terminal, a key is dropped; a script's key, or one a test
// queued, stays.
TEST_F(Keyboard, TypeAheadIsDiscardedFromTheTerminalOnly)
{
    // Input through a pipe arrives in real time, so the wait below needs a clock that moves by
    // itself.
    host::test::UseHostClock();
    struct Case {
        const char* source;
        void (*use)(int fd);
        int first; // the first key read after a and z
    };
    const Case cases[] = {
        {"terminal", [](int fd) { bios::test::UseTerminalInput(fd); }, 'z'},
        {"scripted input", bios::test::UseScriptedInput, 'a'},
        {"key queue", nullptr, 'a'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Negative ends mark the key queue case, for which no pipe is opened; the lambda below
        // picks its way of typing by them.
        int ends[2] = {-1, -1};
        auto type = [&ends](char key) {
            if (ends[1] < 0)
                bios::test::PushKey(key);
            else
                ASSERT_EQ(write(ends[1], &key, 1), 1);
        };
        if (c.use) {
            ASSERT_EQ(pipe(ends), 0);
            c.use(ends[0]);
        } else {
            bios::test::UseKeyQueue();
        }
        type('a');
        // Makes sure the first key has arrived before the discard. Otherwise the discard could run
        // too early and the key turn up after it.
        ASSERT_TRUE(bios::WaitForKey(host::NowMs() + 5000));
        bios::DiscardTypeAhead();
        type('z');
        EXPECT_EQ(bioskey(0), c.first);
        if (c.first == 'a') {
            EXPECT_EQ(bioskey(0), 'z');
        }
        if (c.use) {
            // Closing the writing end is what ends the input. The reading end is closed after that
            // end has been read, so the source is not left with a closed descriptor while in use.
            close(ends[1]);
            EXPECT_EQ(ExitStatusOfRead(), 1);
            close(ends[0]);
        }
    }
}

TEST_F(Keyboard, BreakEndsTheProgramUntilBreakCheckingIsTurnedOff)
{
    bios::SetEndOfInputStatus(7);
    bios::test::PushBreak();
    EXPECT_EQ(ExitStatusOfRead(), 7);

    // The call returns the previous setting, hence 1 here and 0 when checking is turned on again.
    EXPECT_EQ(kit::breakchk(0), 1);
    bios::test::PushBreak();
    bios::test::PushKey('z');
    EXPECT_EQ(bioskey(1), 'z'); // the break is dropped, peeking too
    EXPECT_EQ(bioskey(0), 'z');
    EXPECT_EQ(kit::breakchk(1), 0);
}

TEST_F(Keyboard, VexitEndsThroughTheExitPathWithItsStatus)
{
    try {
        kit::vexit(42);
    } catch (const host::test::ProgramExited& exited) {
        EXPECT_EQ(exited.status, 42);
        return;
    }
    ADD_FAILURE() << "vexit returned";
}

TEST_F(Keyboard, ScriptedInputGivesEveryByteThenEndsTheProgram)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Seven bytes make six keys, as CR and LF together are one Enter. The ESC followed by 1 stays
    // two keys, where terminal input would make it F1.
    const std::string script = "ab\r\n\x1b"
                               "1\n";
    ASSERT_EQ(write(ends[1], script.data(), script.size()), ssize_t(script.size()));
    close(ends[1]);
    bios::SetEndOfInputStatus(3);
    bios::test::UseScriptedInput(ends[0]);

    std::vector<int> keys;
    for (int i = 0; i < 6; ++i)
        keys.push_back(bioskey(0));
    EXPECT_EQ(keys, (std::vector<int>{'a', 'b', 0x0D, 0x1B, '1', 0x0D}));
    EXPECT_EQ(ExitStatusOfRead(), 3);
    close(ends[0]);
}

TEST_F(Keyboard, AKeyFromAnotherThreadWakesAWaitingRead)
{
    host::test::UseHostClock();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    bios::test::UseScriptedInput(ends[0]);
    // The write may come before or after the read starts to wait; both orders have to give the
    // key.
    std::thread typist([&] { ASSERT_EQ(write(ends[1], "q", 1), 1); });
    EXPECT_EQ(bioskey(0), 'q');
    typist.join();
    close(ends[1]);
    EXPECT_EQ(ExitStatusOfRead(), 1);
    close(ends[0]);
}

TEST_F(Keyboard, TerminalInputDecodesSequencesAndItsEndEndsTheProgram)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // F5, an Esc alternative (Shift-F2), a key, and an ESC cut off by the end.
    const std::string bytes = "\x1b[15~\x1bwa\x1b";
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(ends[1]);
    bios::test::UseTerminalInput(ends[0]);

    std::vector<int> keys;
    for (int i = 0; i < 4; ++i)
        keys.push_back(bioskey(0));
    EXPECT_EQ(keys, (std::vector<int>{0x3F00, 0x5500, 'a', 0x001B}));
    EXPECT_EQ(ExitStatusOfRead(), 1);
    close(ends[0]);
}

// A hang-up ends the terminal's input; in the middle of a pager command its
// questions are answered with Esc and the hang-up is kept until it ends.
TEST_F(Keyboard, AHangUpOfTheTerminalEndsItsInput)
{
    // A pipe cannot hang up as a terminal does, so a pseudo-terminal is used and its master side
    // closed. O_NOCTTY keeps it from becoming the controlling terminal, whose hang-up would send
    // SIGHUP to the test process itself.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(terminal, &raw), 0);
    // Raw mode passes each byte on at once; in line mode the x would be held until a line end.
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &raw), 0);
    bios::test::UseTerminalInput(terminal);

    ASSERT_EQ(write(master, "x", 1), 1);
    EXPECT_EQ(bioskey(0), 'x');
    close(master);
    {
        // In the middle of a pager command: Esc, and the hang-up kept for the end.
        host::StopSignalHold hold(60);
        EXPECT_EQ(bioskey(0), KEY_ESCAPE);
        EXPECT_EQ(bioskey(0), KEY_ESCAPE);
        EXPECT_EQ(hold.End(), SIGHUP);
    }
    // The hold has gone out of scope, so the same read that gave Esc now ends the program.
    EXPECT_EQ(ExitStatusOfRead(), 1);
    close(terminal);
}

} // namespace
