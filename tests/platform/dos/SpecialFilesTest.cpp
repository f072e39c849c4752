// A FIFO, a device, a socket or a directory where a file belongs is never
// opened as a file: every open and creat() fails at once with access denied
// (a FIFO with no writer would otherwise block the open for ever) and leaves
// the entry as it was.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "DosFixture.h"

namespace {

using SpecialFilesTest = DosFixture;

enum class Kind { Fifo, Directory, Device, Socket };

struct SpecialCase {
    Kind kind;
    const char* said;
    mode_t type;
};

// Makes the entry; false when the host does not allow it (a device node
// needs the right to make one).
bool MakeEntry(const std::string& path, Kind kind)
{
    switch (kind) {
    case Kind::Fifo: return ::mkfifo(path.c_str(), 0666) == 0;
    case Kind::Directory: return ::mkdir(path.c_str(), 0777) == 0;
    case Kind::Device: return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; // as /dev/null
    case Kind::Socket: {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        bool bound = fd >= 0 && path.size() < sizeof address.sun_path &&
                     ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    }
    return false;
}

TEST_F(SpecialFilesTest, EveryOpenRefusesAnEntryThatIsNotARegularFile)
{
    const SpecialCase cases[] = {
        {Kind::Fifo, "a FIFO", S_IFIFO},
        {Kind::Directory, "a directory", S_IFDIR},
        {Kind::Device, "a device", S_IFCHR},
        {Kind::Socket, "a socket", S_IFSOCK},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.said);
        const std::string host = (root / "ENTRY.DAT").string();
        std::filesystem::remove_all(host);
        if (!MakeEntry(host, c.kind)) {
            ADD_FAILURE() << "cannot make " << c.said << ": " << std::strerror(errno);
            continue;
        }
        for (const char* mode : {"rb", "rt", "r+b", "ab", "a+b", "wb", "w+b"}) {
            SCOPED_TRACE(mode);
            errno = 0;
            EXPECT_EQ(dos::fopen("C:\\ENTRY.DAT", mode), nullptr);
            EXPECT_EQ(errno, c.kind == Kind::Directory ? EISDIR : EACCES) << "both access denied to DOS";
            EXPECT_EQ(dos::_fsopen("C:\\entry.dat", mode, dos::_SH_DENYWR), nullptr);
        }
        EXPECT_EQ(dos::creat("C:\\ENTRY.DAT", dos::_A_NORMAL), -1);
        struct stat info;
        ASSERT_EQ(::lstat(host.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.type) << "the entry was replaced";
        ASSERT_NE(dos::SpecialFileKind("C:\\ENTRY.DAT"), nullptr);
        EXPECT_STREQ(dos::SpecialFileKind("C:\\ENTRY.DAT"), c.said);
    }
}

TEST_F(SpecialFilesTest, ARegularFileOpensBlockingAndIsNoSpecialFile)
{
    WriteHostFile("PLAIN.DAT", "bytes");
    EXPECT_EQ(dos::SpecialFileKind("C:\\PLAIN.DAT"), nullptr);
    EXPECT_EQ(dos::SpecialFileKind("C:\\MISSING.DAT"), nullptr);
    dos::FILE* stream = dos::fopen("C:\\PLAIN.DAT", "r+b");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(::fcntl(dos::fileno(stream), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(dos::fclose(stream), 0);
    EXPECT_EQ(ReadStream("C:\\PLAIN.DAT", "rb"), "bytes");
}

} // namespace
