// The host's reason for the last failed DOS call, kept for the messages that
// name a file: what the host said, or the drive map's own reason, and not the
// critical-error handler's answer or a later call that succeeds.
#include <filesystem>

#include "DosFixture.h"
#include "platform/dos/FailureReason.h"

namespace {

class FailureReason : public DosFixture {
protected:
    // The reason left by the call, after a call that succeeds.
    template <typename Call>
    std::string ReasonOf(Call call)
    {
        dos::ClearFailureReason();
        call();
        dos::FILE* fine = dos::fopen("C:\\FINE.TXT", "w");
        EXPECT_TRUE(fine);
        if (fine)
            dos::fclose(fine);
        return dos::LastFailureReason();
    }
};

TEST_F(FailureReason, EachFailureKeepsTheHostsReason)
{
    // A drive whose directory is /dev: its FULL is a device, refused as a file.
    host::test::MapDrive('D', "/dev");
    std::filesystem::create_symlink("/dev/null", root / "LINK.TXT");
    std::filesystem::create_directory(root / "DIR");
    const struct {
        const char* name;
        std::function<void()> call;
        const char* reason;
    } cases[] = {
        {"missing file", [] { EXPECT_FALSE(dos::fopen("C:\\MISSING.TXT", "r")); }, "No such file or directory"},
        {"a device", [] { EXPECT_FALSE(dos::fopen("D:\\FULL", "wb")); }, "Permission denied"},
        {"link out of the drive", [] { EXPECT_FALSE(dos::fopen("C:\\LINK.TXT", "r")); },
         "a link leads out of the drive"},
        {"no such drive", [] { EXPECT_FALSE(dos::fopen("Q:\\X.TXT", "r")); }, "no such drive"},
        {"a directory", [] { EXPECT_FALSE(dos::fopen("C:\\DIR", "w")); }, "Is a directory"},
        {"nothing failed", [] {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReasonOf(c.call), c.reason) << c.name;
}

} // namespace
