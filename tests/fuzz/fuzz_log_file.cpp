// A log or archive file of arbitrary bytes, paged through in interactive mode
// (Page Down, Page Up, Page Down, Esc), every whole record formatted as a
// line, and the file listed by vxndb log merged with itself, as CSV, with a
// filter taken from its first record: nothing may crash or write past the
// line, and no more lines are listed than the file has records.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Station.h"
#include "files/ActivityLog.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/DosFile.h"
#include "tests/support/StationFixture.h"
#include "tools/vxndb/LogListing.h"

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
    void Write(const uint8_t* data, size_t size) const { dos::test::SetMemoryFile("C:\\VXN48.LOG", data, size); }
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

    // The host file the listing reads, removed when the run ends.
    static const struct HostLog {
        std::string path =
            (std::filesystem::temp_directory_path() / ("vxn-fuzz-log-" + std::to_string(getpid()) + ".LOG")).string();
        ~HostLog() { std::filesystem::remove(path); }
    } hostLog;
    const std::string& path = hostLog.path;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    vxndb::LogFilter filter;
    if (size >= kLogRecordSize) {
        uint8_t first[kLogRecordSize];
        std::memcpy(first, data, sizeof first);
        const LogRecord record = UnpackLogRecord(first);
        filter.rics = {record.rics[size % 6]};
        filter.since = record.time;
    }
    std::ostringstream out, err;
    vxndb::UseProductNames(nullptr);
    vxndb::ListLogFiles({path, path}, true, out, err, filter);
    size_t lines = 0;
    for (char c : out.str())
        lines += c == '\n' ? 1 : 0;
    if (lines > 1 + 2 * (size / kLogRecordSize))
        std::abort();
    return 0;
}
