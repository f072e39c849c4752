/*
 * Sets, reads and searches by DOS file attributes through C: paths, and checks the results against
 * the host files under root. The read-only bit shows as a missing owner write permission, while
 * hidden and system are kept as hexadecimal text in an extended attribute. Each test starts with a
 * probe for that support and is skipped without it. The search test gives files their attributes
 * through the same calls, then lists one directory under different masks.
 */
#include <sys/xattr.h>

#include "DosFixture.h"

namespace {

class AttributesTest : public DosFixture {
protected:
    // Hidden and system live in the extended attribute; skip where the file system has none.
    void SetUp() override
    {
        DosFixture::SetUp();
        WriteHostFile("probe", "");
        if (::setxattr((root / "probe").c_str(), "user.DOSATTRIB", "0x20", 4, 0) != 0)
            GTEST_SKIP() << "no user extended attributes here";
    }
    // The raw text stored on the host file, or an empty string if it cannot be read. getxattr adds
    // no terminator, so the string is built from the returned length.
    std::string StoredAttributes(const std::string& relative)
    {
        char value[32] = {};
        ssize_t length = ::getxattr((root / relative).c_str(), "user.DOSATTRIB", value, sizeof value - 1);
        return length < 0 ? "" : std::string(value, length);
    }
};

TEST_F(AttributesTest, AttributesRoundTripThroughPermissionAndExtendedAttribute)
{
    WriteHostFile("config.vxn", "cfg");
    // The order matters: the read-only case is followed by one without the bit, which has to give
    // the write permission back. _A_NORMAL must read back as itself and not as the archive bit
    // that a file with nothing stored reports.
    const unsigned cases[] = {dos::_A_HIDDEN, dos::_A_RDONLY | dos::_A_HIDDEN, dos::_A_SYSTEM | dos::_A_ARCH,
                              dos::_A_NORMAL, dos::_A_ARCH};
    for (unsigned attrib : cases) {
        ASSERT_EQ(dos::_dos_setfileattr("C:\\CONFIG.VXN", attrib), 0u) << attrib;
        // Starts at a value that none of the cases uses, so a call that leaves it alone cannot
        // pass.
        unsigned read = 0xFF;
        EXPECT_EQ(dos::_dos_getfileattr("C:\\CONFIG.VXN", &read), 0u);
        EXPECT_EQ(read, attrib);
        auto perms = std::filesystem::status(root / "config.vxn").permissions();
        bool writable = (perms & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
        EXPECT_EQ(writable, !(attrib & dos::_A_RDONLY)) << attrib;
    }
    dos::_dos_setfileattr("C:\\CONFIG.VXN", dos::_A_RDONLY | dos::_A_HIDDEN);
    EXPECT_EQ(StoredAttributes("config.vxn"), "0x3");
    EXPECT_EQ(dos::fopen("C:\\CONFIG.VXN", "r+b"), nullptr); // read-only, even for a privileged user
    EXPECT_EQ(ReadStream("C:\\CONFIG.VXN", "rb"), "cfg");
}

TEST_F(AttributesTest, SambaAttributesAreRead)
{
    // 0x22 is archive (0x20) plus hidden (0x02).
    WriteHostFile("shared.dat", "");
    ::setxattr((root / "shared.dat").c_str(), "user.DOSATTRIB", "0x22", 4, 0);
    unsigned attrib = 0;
    EXPECT_EQ(dos::_dos_getfileattr("C:\\SHARED.DAT", &attrib), 0u);
    EXPECT_EQ(attrib, dos::_A_HIDDEN | dos::_A_ARCH);
    WriteHostFile("plain.dat", "");
    EXPECT_EQ(dos::_dos_getfileattr("C:\\PLAIN.DAT", &attrib), 0u);
    EXPECT_EQ(attrib, dos::_A_ARCH);
    std::filesystem::create_directory(root / "dir");
    EXPECT_EQ(dos::_dos_getfileattr("C:\\DIR", &attrib), 0u);
    EXPECT_EQ(attrib, dos::_A_SUBDIR);
}

TEST_F(AttributesTest, ErrorsAreDosErrorCodes)
{
    unsigned attrib;
    // A missing file (2) is told apart from a missing directory on the way to it (3).
    EXPECT_EQ(dos::_dos_getfileattr("C:\\MISSING.DAT", &attrib), 2u);
    EXPECT_EQ(dos::_dos_getfileattr("C:\\NODIR\\MISSING.DAT", &attrib), 3u);
    WriteHostFile("file.dat", "");
    EXPECT_EQ(dos::_dos_setfileattr("C:\\FILE.DAT", dos::_A_SUBDIR), 5u);
}

struct FindCase {
    const char* pattern;
    unsigned attrib;
    // Compared as a whole, so order and duplicates count as well as the names.
    std::vector<std::string> found;
};

TEST_F(AttributesTest, FindFirstAndNextFilterByNameAndAttributes)
{
    // The last two names do not fit the 8.3 form, and no search below expects them, not even *.*
    // with all the mask bits set.
    for (const char* name : {"a.dat", "Hidden.dat", "SYS.DAT", "notes", "long-file-name.data", ".profile"})
        WriteHostFile(std::string("dir/") + name, "12345");
    std::filesystem::create_directory(root / "dir/sub");
    ASSERT_EQ(dos::_dos_setfileattr("C:\\DIR\\HIDDEN.DAT", dos::_A_HIDDEN), 0u);
    ASSERT_EQ(dos::_dos_setfileattr("C:\\DIR\\SYS.DAT", dos::_A_SYSTEM), 0u);
    // The mask adds hidden, system and directory entries to the ordinary files; it does not select
    // only those. So _A_SUBDIR still finds NOTES beside SUB, and A.DAT is found under _A_NORMAL
    // although its archive bit is set. *.* also matches names without an extension.
    const FindCase cases[] = {
        {"C:\\DIR\\*.DAT", dos::_A_NORMAL, {"A.DAT"}},
        {"C:\\DIR\\*.DAT", dos::_A_HIDDEN, {"A.DAT", "HIDDEN.DAT"}},
        {"C:\\DIR\\*.*",
         dos::_A_HIDDEN | dos::_A_SYSTEM | dos::_A_SUBDIR,
         {"A.DAT", "HIDDEN.DAT", "NOTES", "SUB", "SYS.DAT"}},
        {"C:\\DIR\\*.*", dos::_A_NORMAL, {"A.DAT", "NOTES"}},
        {"C:\\DIR\\*", dos::_A_SUBDIR, {"NOTES", "SUB"}},
        {"c:\\dir\\?.d?t", dos::_A_NORMAL, {"A.DAT"}},
        {"C:\\DIR\\SUB", dos::_A_SUBDIR, {"SUB"}},
        {"C:\\DIR\\SUB", dos::_A_NORMAL, {}},
        {"C:\\DIR\\NONE.*", dos::_A_NORMAL, {}},
    };
    for (const FindCase& c : cases) {
        std::vector<std::string> found;
        dos::find_t entry;
        for (unsigned rc = dos::_dos_findfirst(c.pattern, c.attrib, &entry); rc == 0; rc = dos::_dos_findnext(&entry))
            found.push_back(entry.name);
        EXPECT_EQ(found, c.found) << c.pattern << " attrib " << c.attrib;
    }
    dos::find_t entry;
    ASSERT_EQ(dos::_dos_findfirst("C:\\DIR\\A.DAT", dos::_A_NORMAL, &entry), 0u);
    EXPECT_EQ(entry.size, 5);
    EXPECT_EQ(entry.attrib, static_cast<char>(dos::_A_ARCH));
    // The end of a search is 18, unlike a directory that does not exist, which fails at once with
    // 3.
    EXPECT_EQ(dos::_dos_findnext(&entry), 18u);
    EXPECT_EQ(dos::_dos_findfirst("C:\\NODIR\\*.*", dos::_A_NORMAL, &entry), 3u);
}

} // namespace
