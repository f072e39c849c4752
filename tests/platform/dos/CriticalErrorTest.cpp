/*
 * Puts faults on a mapped drive and checks that DOS calls report them to the installed critical
 * error handler and obey its answer. The handler records its arguments in calls and answers Retry
 * as long as retriesLeft allows, then Fail. Both are globals because the handler is a plain
 * function with no object to reach, so SetUp resets them before each test. Tests that expect a
 * retry set retriesLeft before making the call.
 */
#include <vector>

#include "DosFixture.h"

namespace {

struct HandlerCall {
    unsigned deviceError, errorCode;
    void* deviceHeader;
};
std::vector<HandlerCall> calls;
int retriesLeft = 0; // answers Retry this often, then Fail

int RecordingHandler(unsigned deviceError, unsigned errorCode, void* deviceHeader)
{
    calls.push_back({deviceError, errorCode, deviceHeader});
    if (retriesLeft == 0)
        return dos::kCriticalFail;
    // The last Retry also clears the fault, so the repeated call succeeds. With retriesLeft at 2,
    // the first retry meets the fault again and the second gets through, which makes two handler
    // calls.
    if (--retriesLeft == 0)
        dos::test::ClearDriveFaults(); // the operator has seen to the drive
    return dos::kCriticalRetry;
}

class CriticalErrorTest : public DosFixture {
protected:
    void SetUp() override
    {
        DosFixture::SetUp();
        calls.clear();
        retriesLeft = 0;
        dos::_harderr(RecordingHandler);
    }
};

struct FaultCase {
    int fault;
    const char* mode;
    // Whether bit 8 of the device error, the write flag, is expected to be set.
    bool writing;
};

TEST_F(CriticalErrorTest, FaultedDriveCallsTheHandlerAndTheCallFails)
{
    WriteHostFile("DATA.DB", "x");
    const FaultCase cases[] = {
        {dos::kDriveNotReady, "rb", false},
        {dos::kWriteProtected, "wb", true},
        {dos::kDataError, "r", false},
    };
    for (const FaultCase& c : cases) {
        // Emptied for each case, so that the size check counts one open only.
        calls.clear();
        dos::test::SetDriveFault('C', c.fault);
        EXPECT_EQ(dos::fopen("C:\\DATA.DB", c.mode), nullptr);
        ASSERT_EQ(calls.size(), 1u) << c.mode;
        EXPECT_EQ(calls[0].errorCode, static_cast<unsigned>(c.fault));
        EXPECT_EQ(calls[0].deviceError & 0xFF, 2u);               // drive C:
        EXPECT_EQ((calls[0].deviceError >> 8) & 0x01, c.writing); // write operation
        EXPECT_EQ(calls[0].deviceError & 0x8000, 0u);             // a disk error
        EXPECT_EQ(calls[0].deviceError & 0x1800, 0x1800u);        // Retry and Fail allowed
        EXPECT_NE(calls[0].deviceHeader, nullptr);
    }
    // The "wb" open would have emptied the file, so the old content shows that the fault stopped
    // the call before it touched the host.
    EXPECT_EQ(ReadHostFile("DATA.DB"), "x");
}

TEST_F(CriticalErrorTest, EveryKindOfCallMeetsTheFault)
{
    WriteHostFile("LOG.TXT", "log");
    // Opened before the fault is set, so that reads and writes on an already open stream meet it
    // too.
    dos::FILE* stream = dos::fopen("C:\\LOG.TXT", "r+b");
    ASSERT_NE(stream, nullptr);
    dos::find_t entry;
    unsigned attrib;
    dos::test::SetDriveFault('C', dos::kDriveNotReady);
    char buffer[4];
    EXPECT_EQ(dos::fread(buffer, 1, 3, stream), 0u);
    EXPECT_EQ(dos::fwrite("abc", 1, 3, stream), 0u);
    EXPECT_EQ(dos::filelength(dos::fileno(stream)), -1);
    // 83 is the DOS error for a critical error answered with Fail; the C library calls report it
    // through their usual failure values.
    EXPECT_EQ(dos::_dos_findfirst("C:\\*.*", dos::_A_NORMAL, &entry), 83u);
    EXPECT_EQ(dos::_dos_getfileattr("C:\\LOG.TXT", &attrib), 83u);
    EXPECT_EQ(dos::rename("C:\\LOG.TXT", "C:\\NEW.TXT"), -1);
    EXPECT_EQ(dos::mkdir("C:\\NEW"), -1);
    // One handler call for each of the seven operations above, counted before the stream is
    // closed.
    EXPECT_EQ(calls.size(), 7u);
    EXPECT_EQ(dos::fclose(stream), 0); // closing always releases the stream
    EXPECT_EQ(ReadHostFile("LOG.TXT"), "log");
}

TEST_F(CriticalErrorTest, RetryRepeatsTheCall)
{
    WriteHostFile("DATA.DB", "x");
    dos::test::SetDriveFault('C', dos::kDriveNotReady);
    retriesLeft = 2;
    dos::FILE* stream = dos::fopen("C:\\DATA.DB", "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(calls.size(), 2u);
    dos::fclose(stream);
}

TEST_F(CriticalErrorTest, MappedDriveWithoutItsDirectoryIsNotReady)
{
    // The drive is mapped, but its directory was not created, which counts as a drive without a
    // disk. Drive numbers start at 0 for A:, so C: is 2 in the tests above.
    host::test::MapDrive('A', (root / "no-disk").string());
    EXPECT_EQ(dos::fopen("A:\\SETUP.DAT", "r"), nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].errorCode, static_cast<unsigned>(dos::kDriveNotReady));
    EXPECT_EQ(calls[0].deviceError & 0xFF, 0u);
}

TEST_F(CriticalErrorTest, OrdinaryFailuresAndUnmappedDrivesAreNoCriticalErrors)
{
    host::test::MapDrive('B', "");
    // The drive itself works here, so the missing file is told by the null result alone.
    EXPECT_EQ(dos::fopen("C:\\MISSING.DAT", "r"), nullptr);
    EXPECT_EQ(dos::fopen("B:\\FILE.DAT", "r"), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CriticalErrorTest, WithoutAHandlerTheCallFails)
{
    dos::_harderr(nullptr);
    dos::test::SetDriveFault('C', dos::kWriteProtected);
    EXPECT_EQ(dos::fopen("C:\\NEW.DAT", "w"), nullptr);
    EXPECT_TRUE(calls.empty());
    // The write was refused before the file could be created.
    EXPECT_FALSE(HostFileExists("NEW.DAT"));
}

} // namespace
