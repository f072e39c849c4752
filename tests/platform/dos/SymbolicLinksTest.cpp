// Symbolic links on a drive: a link that stays inside the drive's host
// directory is followed like the file it names, and the directory itself may
// be reached through links; a link that leads out of the drive is never
// followed (access denied), and a file created new is never opened through
// an existing entry.
#include <cerrno>
#include <filesystem>

#include "tests/platform/dos/DosFixture.h"

namespace {

namespace fs = std::filesystem;

class SymbolicLinksTest : public DosFixture {
protected:
    void SetUp() override
    {
        DosFixture::SetUp();
        fs::create_directories(root / "drive" / "DATA");
        fs::create_directories(root / "outside");
        WriteHostFile("outside/TARGET.DAT", "outside");
        // Drive C: is reached through a link, as a home directory on a link is.
        fs::create_directory_symlink(root / "drive", root / "link-to-drive");
        host::test::MapDrive('C', (root / "link-to-drive").string());
    }

    void Plant(const std::string& name, const fs::path& target) const
    {
        fs::create_symlink(target, root / "drive" / name);
    }
    std::string Outside() { return ReadHostFile("outside/TARGET.DAT"); }

    static bool Writes(const char* path, const char* mode)
    {
        dos::FILE* stream = dos::fopen(path, mode);
        if (!stream)
            return false;
        bool written = dos::fputs("new", stream) == 0;
        return dos::fclose(stream) == 0 && written;
    }
};

TEST_F(SymbolicLinksTest, LinksInsideTheDriveAreFollowed)
{
    WriteHostFile("drive/DATA/REAL.DAT", "inside");
    Plant("DATA/ALIAS.DAT", root / "drive" / "DATA" / "REAL.DAT");
    Plant("SAME", "DATA");
    EXPECT_EQ(ReadStream("C:\\DATA\\ALIAS.DAT", "rb"), "inside");
    EXPECT_EQ(ReadStream("C:\\SAME\\REAL.DAT", "rb"), "inside");
    EXPECT_TRUE(Writes("C:\\SAME\\ALIAS.DAT", "ab"));
    EXPECT_EQ(ReadHostFile("drive/DATA/REAL.DAT"), "insidenew");
    unsigned attributes = 0;
    EXPECT_EQ(dos::_dos_getfileattr("C:\\SAME\\REAL.DAT\\X", &attributes), 3u) << "a file in the way: path not found";
    EXPECT_EQ(dos::rename("C:\\SAME\\REAL.DAT", "C:\\DATA\\MOVED.DAT"), 0);
    EXPECT_EQ(ReadStream("C:\\DATA\\MOVED.DAT", "rb"), "insidenew");
}

TEST_F(SymbolicLinksTest, LinksOutOfTheDriveAreRefused)
{
    Plant("DATA/OUT.DAT", root / "outside" / "TARGET.DAT");
    Plant("DATA/OUTDIR", root / "outside");
    Plant("DATA/UP", "../..");
    Plant("DATA/NEW.DAT", root / "outside" / "NEW.DAT"); // leads nowhere yet
    for (const char* path :
         {"C:\\DATA\\OUT.DAT", "C:\\DATA\\OUTDIR\\TARGET.DAT", "C:\\DATA\\UP\\outside\\TARGET.DAT"}) {
        for (const char* mode : {"rb", "r+b", "ab", "wb"}) {
            errno = 0;
            EXPECT_EQ(dos::fopen(path, mode), nullptr) << path << " " << mode;
            EXPECT_EQ(errno, EACCES) << path << " " << mode;
        }
        unsigned attributes = 0;
        EXPECT_EQ(dos::_dos_getfileattr(path, &attributes), 5u) << path;
        EXPECT_EQ(dos::_dos_setfileattr(path, dos::_A_RDONLY), 5u) << path;
        EXPECT_EQ(dos::rename("C:\\DATA\\KEPT.DAT", path), -1) << path;
    }
    EXPECT_FALSE(Writes("C:\\DATA\\NEW.DAT", "wb"));
    EXPECT_FALSE(Writes("C:\\DATA\\OUTDIR\\NEW.DAT", "wb"));
    EXPECT_EQ(dos::mkdir("C:\\DATA\\OUTDIR\\MADE"), -1);
    EXPECT_EQ(dos::ReplaceFile("C:\\DATA\\OUTDIR\\TARGET.DAT", "C:\\DATA\\TAKEN.DAT"), -1);
    EXPECT_EQ(Outside(), "outside");
    EXPECT_FALSE(fs::exists(root / "outside" / "NEW.DAT"));
    EXPECT_FALSE(fs::exists(root / "outside" / "MADE"));
    EXPECT_FALSE(fs::exists(root / "drive" / "DATA" / "TAKEN.DAT"));
    // A link itself may go: removing it leaves what it led to.
    EXPECT_EQ(dos::remove("C:\\DATA\\OUT.DAT"), 0);
    EXPECT_FALSE(fs::is_symlink(root / "drive" / "DATA" / "OUT.DAT"));
    EXPECT_EQ(Outside(), "outside");
}

TEST_F(SymbolicLinksTest, ANewFileIsNeverOpenedThroughAnExistingEntry)
{
    Plant("DATA/LINK.$$$", root / "outside" / "TARGET.DAT");
    Plant("DATA/INSIDE.$$$", root / "drive" / "DATA" / "REAL.DAT"); // inside, leads nowhere yet
    WriteHostFile("drive/DATA/LEFT.$$$", "left over");
    for (const char* path : {"C:\\DATA\\LINK.$$$", "C:\\DATA\\INSIDE.$$$", "C:\\DATA\\LEFT.$$$", "C:\\DATA"}) {
        EXPECT_FALSE(Writes(path, "wbx")) << path;
        EXPECT_FALSE(Writes(path, "w+x")) << path;
    }
    EXPECT_EQ(Outside(), "outside");
    EXPECT_FALSE(fs::exists(root / "drive" / "DATA" / "REAL.DAT"));
    EXPECT_EQ(ReadHostFile("drive/DATA/LEFT.$$$"), "left over");
    EXPECT_TRUE(Writes("C:\\DATA\\FRESH.$$$", "wbx"));
    EXPECT_EQ(ReadHostFile("drive/DATA/FRESH.$$$"), "new");
    EXPECT_EQ(dos::fopen("C:\\DATA\\FRESH.$$$", "rx"), nullptr) << "only a creation can be exclusive";
}

} // namespace
