// A log or archive file of arbitrary bytes, paged through in interactive mode
// (Page Down, Page Up, Page Down, Esc), and every whole record formatted as a
// line: nothing may crash or write past the line.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Station.h"
#include "files/ActivityLog.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/DosFile.h"
#include "tests/support/StationFixture.h"

namespace {

constexpr int kPageDown = 0x5100, kPageUp = 0x4900, kEscape = 0x001B;

class LogFuzzStation : public StationFixture {
public:
    static LogFuzzStation& Get()
    {
        static LogFuzzStation* station = [] {
            auto* created = new LogFuzzStation;
            created->SetUp();
            std::atexit([] { Get().TearDown(); });
            return created;
        }();
        return *station;
    }
    void Write(const uint8_t* data, size_t size) const
    {
        dos::test::SetMemoryFile("C:\\VXN48.LOG", data, size);
    }
    void TestBody() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LogFuzzStation& station = LogFuzzStation::Get();
    station.Write(data, size);
    ResetCoreGlobals();
    for (int key : {kPageDown, kPageUp, kPageDown, kEscape})
        bios::test::PushKey(key);
    ShowLogFile("C:\\VXN48.LOG");
    while (!bios::test::KeyQueueEmpty())
        bios::bioskey(0);

    for (size_t at = 0; at + kLogRecordSize <= size; at += kLogRecordSize) {
        uint8_t bytes[kLogRecordSize];
        std::memcpy(bytes, data + at, sizeof bytes);
        char line[kLogLineSize + 16];
        std::memset(line, 0x7E, sizeof line);
        FormatLogLine(UnpackLogRecord(bytes), line);
        if (!std::memchr(line, 0, kLogLineSize) || line[kLogLineSize] != 0x7E)
            std::abort();
    }
    return 0;
}
