#include "KitFixture.h"

#include "platform/kit/Keys.h"

#include <unistd.h>

namespace {

using namespace kit;

// Scripted input that has not ended (an open pipe), so that the reader waits.
class KeyReader : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_EQ(pipe(input_), 0);
        bios::test::UseScriptedInput(input_[0]);
    }
    void TearDown() override
    {
        if (input_[1] >= 0)
            EndInput(); // the reader is done before the next test sets up input
        close(input_[0]);
        KitTest::TearDown();
    }
    // Closes the pipe and waits until the reader has seen its end.
    void EndInput()
    {
        close(input_[1]);
        input_[1] = -1;
        while (!bios::KeysExhausted())
            bios::WaitForKey(host::kForever);
    }
    int input_[2] = {-1, -1};
};

int idleCalls = 0;
int idleKeyAfter = 0; // the call that returns the key 7200h

int CountingIdle(int)
{
    ++idleCalls;
    return idleCalls == idleKeyAfter ? 0x7200 : -1;
}

TEST_F(KeyReader, TheIdleRoutineRunsEveryTickAndItsKeyIsReturned)
{
    idleCalls = 0;
    idleKeyAfter = 4;
    EXPECT_EQ(vgetkey(CountingIdle), 0x7200);
    EXPECT_EQ(idleCalls, 4);
    EXPECT_EQ(host::NowMs(), 3u * 55) << "once at the start, then after each tick";

    idleCalls = 0;
    Keys({0x3B00});
    EXPECT_EQ(vgetkey(CountingIdle), 0x3B00) << "a waiting key comes first";
    EXPECT_EQ(idleCalls, 0);
}

TEST_F(KeyReader, AKeyEndsTheWaitWhenItArrives)
{
    idleCalls = 0;
    idleKeyAfter = 0;
    host::Schedule(100, [] { bios::test::PushKey('x'); });
    EXPECT_EQ(vgetkey(CountingIdle), 'x');
    EXPECT_EQ(idleCalls, 2);
    EXPECT_EQ(host::NowMs(), 100u);
}

TEST_F(KeyReader, TheEndOfScriptedInputEndsTheProgram)
{
    idleCalls = 0;
    idleKeyAfter = 0;
    EndInput();
    bios::SetEndOfInputStatus(7);
    int status = -1;
    try {
        vgetkey(CountingIdle);
    } catch (const host::test::ProgramExited& exited) {
        status = exited.status;
    }
    bios::SetEndOfInputStatus(1);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(idleCalls, 1);
}

} // namespace
