// One station per home: the lock file beside the program, held by another
// process (here a lock the test takes itself), keeps the home from being
// taken and names its holder; once free, the home is taken and the file
// names this process.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/host/Settings.h"
#include "platform/host/StationLock.h"

namespace {

TEST(StationLockTest, AHeldHomeIsRefusedWithItsHolderAndAFreeOneIsTaken)
{
    std::random_device random;
    const auto home = std::filesystem::temp_directory_path() / ("vxn-home-" + std::to_string(random()));
    std::filesystem::create_directories(home);
    host::test::SetProgramDirectory(home.string());
    const auto lockFile = home / "VXNTOOL.LCK";
    std::ofstream(lockFile) << "4242\n";

    const int other = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    host::StationLock refused = host::LockStationHome();
    EXPECT_FALSE(refused.taken);
    EXPECT_EQ(refused.holder, 4242);
    EXPECT_EQ(refused.lockFile, lockFile.string());

    ::close(other);
    EXPECT_TRUE(host::LockStationHome().taken);
    std::stringstream text;
    text << std::ifstream(lockFile).rdbuf();
    EXPECT_EQ(text.str(), std::to_string(::getpid()) + "\n");
    const int again = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(::flock(again, LOCK_EX | LOCK_NB), 0) << "the home is not held";
    ::close(again);
    EXPECT_TRUE(host::LockStationHome().taken); // the program's own lock

    host::test::SetProgramDirectory("");
    std::filesystem::remove_all(home);
}

} // namespace
