// A symbolic link planted at a name the station writes, leading to a file
// outside the drive: the file outside is never written. The temporary of a
// whole-file write is made afresh beside the link's place, so the write
// itself goes on; the log and CONFIG.VXN, written in place, fail instead.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/Configuration.h"
#include "core/FileAccess.h"
#include "files/ActivityLog.h"
#include "files/DataFiles.h"
#include "tests/support/DataFileFixture.h"

namespace {

namespace fs = std::filesystem;

class PlantedLinksTest : public DataFileTest {};

TEST_F(PlantedLinksTest, NothingIsWrittenThroughALinkOutOfTheDrive)
{
    const fs::path outside = fs::path(root_.string() + "-outside") / "TARGET";
    fs::create_directories(outside.parent_path());
    struct Case {
        const char* link; // below drive C:
        std::function<int()> write;
        int result;
    } cases[] = {
        {"VXN48/OUTFILE.$$$", [] { return WriteASCIIDataFile(READ_WRITE_DATA_SET, "C:\\VXN48\\OUTFILE.DAT"); }, 0},
        {"VXN48/BINARY.$$$", [] { return WriteBinaryDataFile(READ_WRITE_DATA_SET, "C:\\VXN48\\BINARY.BIN"); }, 0},
        {"VXN48.LOG", [] { return LogData(); }, RESULT_FILE_IO},
        {"VXN48/CONFIG.VXN", [] { return UpdatePortInConfigFile(0); }, RESULT_FILE_IO},
    };
    for (const Case& c : cases) {
        std::ofstream(outside, std::ios::binary) << "outside";
        fs::remove(HostPath(c.link));
        fs::create_symlink(outside, HostPath(c.link));
        LoggingEnabled = 1;
        std::strcpy(ConfigFilePath, "C:\\VXN48\\CONFIG.VXN");
        EXPECT_EQ(c.write(), c.result) << c.link;
        std::ifstream in(outside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside") << c.link;
        if (c.result == 0) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(HostPath(c.link)))) << c.link << ": the temporary is left";
        }
    }
    fs::remove_all(outside.parent_path());
}

} // namespace
