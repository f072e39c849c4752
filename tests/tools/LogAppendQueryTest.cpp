// Two processes append to one log in the same directory, as two stations
// sharing a log directory do (the station's locked append), and the log is
// read back whole through the listing's filters.
#include <sstream>

#include "core/Configuration.h"
#include "files/ActivityLog.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/DataFileFixture.h"
#include "tools/vxndb/LogListing.h"

namespace {

class LogAppendQuery : public DataFileTest {
protected:
    // Lines listed from the log with the filter, nothing reported.
    size_t Listed(const vxndb::LogFilter& filter)
    {
        std::ostringstream out, err;
        EXPECT_EQ(vxndb::ListLogFiles({HostPath("VXN48.LOG").string()}, false, out, err, filter), 0);
        EXPECT_EQ(err.str(), "");
        size_t lines = 0;
        for (char c : out.str())
            lines += c == '\n' ? 1 : 0;
        return lines;
    }
};

TEST_F(LogAppendQuery, TwoProcessesAppendingAreListedWhole)
{
    LoggingEnabled = 1;
    constexpr size_t kEach = 300;
    EXPECT_TRUE(RunInChildProcesses(2, [&](int i) {
        SetWord(102, 3000u + uint32_t(i));
        SetWord(114, 70000u + uint32_t(i));
        for (size_t n = 0; n < kEach; ++n)
            if (LogData() != 0)
                return 1;
        return 0;
    }));
    vxndb::UseProductNames(nullptr);
    EXPECT_EQ(Listed({}), 2 * kEach);
    for (uint32_t i = 0; i < 2; ++i) {
        vxndb::LogFilter bySerial, byRic;
        bySerial.serialNumbers = {3000 + i};
        byRic.rics = {70000 + i};
        EXPECT_EQ(Listed(bySerial), kEach) << i;
        EXPECT_EQ(Listed(byRic), kEach) << i;
    }
}

} // namespace
