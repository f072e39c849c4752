/*
 * Checks how a DOS program ends and how far-heap allocation can be made to fail. One exit test
 * turns the exit into an exception, so that its effects can be examined afterwards; the other lets
 * a child process really end.
 */
#include <string>

#include "DosFixture.h"
#include "platform/dos/DosMemory.h"
#include "platform/dos/ProgramExit.h"

namespace {

using ExitTest = DosFixture;

std::string handlerOrder;

TEST_F(ExitTest, ExitRunsHandlersLastFirstClosesStreamsAndReportsTheStatus)
{
    handlerOrder.clear();
    dos::atexit([] { handlerOrder += "1"; });
    dos::atexit([] { handlerOrder += "2"; });
    dos::FILE* stream = dos::fopen("C:\\OUT.TXT", "w");
    ASSERT_NE(stream, nullptr);
    dos::fputs("kept", stream);
    // From here dos::exit throws ProgramExited instead of ending the test program. It is switched
    // off again below, before the results are checked.
    host::test::InterceptExit(true);
    try {
        dos::exit(24);
        ADD_FAILURE() << "exit returned";
    } catch (const host::test::ProgramExited& exited) {
        EXPECT_EQ(exited.status, 24);
    }
    host::test::InterceptExit(false);
    EXPECT_EQ(handlerOrder, "21");
    EXPECT_EQ(dos::fileno(stream), -1); // no longer open
    EXPECT_EQ(ReadHostFile("OUT.TXT"), "kept");
}

TEST(ExitProcessTest, ExitEndsTheProcessWithTheStatus)
{
    EXPECT_EXIT(dos::exit(20), ::testing::ExitedWithCode(20), "");
}

TEST(FarHeapTest, AllocationsFailAfterTheLimitUntilItIsLifted)
{
    // A limit of 1 lets the first allocation through and fails the second; -1 lifts it.
    dos::test::FailAllocationsAfter(1);
    void* first = dos::farmalloc(16);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(dos::farmalloc(16), nullptr);
    dos::test::FailAllocationsAfter(-1);
    void* empty = dos::farmalloc(0); // an empty file's buffer
    EXPECT_NE(empty, nullptr);
    dos::farfree(first);
    dos::farfree(empty);
}

} // namespace
