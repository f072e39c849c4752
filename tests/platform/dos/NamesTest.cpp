/*
 * Checks how DOS names reach host files: lookup in any case, creation in upper case, current
 * directories and drives, renaming and removal. Each test plants host files in mixed or lower
 * case, calls the DOS functions with other spellings, and then looks at the host directory for the
 * result.
 */
#include "DosFixture.h"

namespace {

using NamesTest = DosFixture;

TEST_F(NamesTest, ExistingHostNamesAreFoundInAnyCase)
{
    WriteHostFile("VxN48/database/Data.Db", "db");
    // The fourth path has no drive letter and relies on C: being current. In the last one, X\..
    // cancels out although no X exists.
    const char* paths[] = {"C:\\VXN48\\DATABASE\\DATA.DB", "c:\\vxn48\\database\\data.db", "C:/VxN48/DataBase/dATA.db",
                           "\\VXN48\\DATABASE\\DATA.DB", "C:\\VXN48\\.\\X\\..\\DATABASE\\DATA.DB"};
    for (const char* path : paths)
        EXPECT_EQ(ReadStream(path, "rb"), "db") << path;
}

TEST_F(NamesTest, NewFilesAndDirectoriesAreCreatedInUpperCase)
{
    // The existing directory keeps its host spelling, VxN48, while the new names inside it become
    // NEW.LOG and ARCHIVE.
    WriteHostFile("VxN48/keep.txt", "");
    dos::FILE* stream = dos::fopen("c:\\vxn48\\new.log", "w");
    ASSERT_NE(stream, nullptr);
    dos::fclose(stream);
    EXPECT_TRUE(HostFileExists("VxN48/NEW.LOG"));

    EXPECT_EQ(dos::mkdir("c:\\vxn48\\archive"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(root / "VxN48/ARCHIVE"));
    EXPECT_EQ(dos::mkdir("C:\\VXN48\\ARCHIVE"), -1); // exists
    EXPECT_EQ(dos::mkdir("C:\\NO\\SUCH\\DIR"), -1);
}

TEST_F(NamesTest, RelativePathsUseTheCurrentDirectoryOfTheirDrive)
{
    WriteHostFile("vxn48/data/IN.DAT", "in");
    EXPECT_EQ(dos::chdir("C:\\VXN48"), 0);
    EXPECT_EQ(host::CurrentDirectory('C'), "\\VXN48");
    EXPECT_EQ(ReadStream("DATA\\IN.DAT", "rb"), "in");
    EXPECT_EQ(ReadStream("C:DATA\\IN.DAT", "rb"), "in");
    EXPECT_EQ(ReadStream("..\\VXN48\\DATA\\IN.DAT", "rb"), "in");
    // A failed chdir must leave the current directory alone, which the last check confirms.
    EXPECT_EQ(dos::chdir("C:\\VXN48\\DATA\\IN.DAT"), -1); // a file
    EXPECT_EQ(dos::chdir("C:\\MISSING"), -1);
    EXPECT_EQ(host::CurrentDirectory('C'), "\\VXN48");
}

TEST_F(NamesTest, SetdiskSelectsOnlyDrivesThatExist)
{
    // An empty root makes Q: a drive that does not exist. setdisk still returns 26, so only
    // getdisk shows whether the selection took effect.
    host::test::MapDrive('Q', "");
    EXPECT_EQ(dos::getdisk(), 2);
    EXPECT_EQ(dos::setdisk('Q' - 'A'), 26);
    EXPECT_EQ(dos::getdisk(), 2);
    host::test::MapDrive('Q', root.string());
    dos::setdisk('Q' - 'A');
    EXPECT_EQ(dos::getdisk(), 'Q' - 'A');
}

TEST_F(NamesTest, RenameNeverReplacesAnExistingFile)
{
    WriteHostFile("old.log", "old");
    WriteHostFile("Taken.Log", "taken");
    // TAKEN.LOG matches Taken.Log despite the case, so the target exists. Renaming a file to its
    // own name fails for the same reason.
    EXPECT_EQ(dos::rename("C:\\OLD.LOG", "C:\\TAKEN.LOG"), -1);
    EXPECT_EQ(dos::rename("C:\\OLD.LOG", "C:\\OLD.LOG"), -1);
    EXPECT_EQ(ReadHostFile("old.log"), "old");
    EXPECT_EQ(ReadHostFile("Taken.Log"), "taken");

    EXPECT_EQ(dos::rename("C:\\OLD.LOG", "C:\\vxn00001.log"), 0);
    EXPECT_EQ(ReadHostFile("VXN00001.LOG"), "old");
    EXPECT_FALSE(HostFileExists("old.log"));
    EXPECT_EQ(dos::rename("C:\\MISSING.LOG", "C:\\OTHER.LOG"), -1);
}

TEST_F(NamesTest, RemoveDeletesFilesButNotReadOnlyFilesOrDirectories)
{
    WriteHostFile("a.tmp", "");
    WriteHostFile("ro.tmp", "");
    std::filesystem::create_directory(root / "DIR");
    // The attribute is set through DOS under an upper-case name, yet it protects the host's
    // ro.tmp.
    ASSERT_EQ(dos::_dos_setfileattr("C:\\RO.TMP", dos::_A_RDONLY), 0u);
    EXPECT_EQ(dos::remove("C:\\A.TMP"), 0);
    EXPECT_FALSE(HostFileExists("a.tmp"));
    EXPECT_EQ(dos::remove("C:\\RO.TMP"), -1);
    EXPECT_EQ(dos::remove("C:\\DIR"), -1);
    EXPECT_EQ(dos::remove("C:\\A.TMP"), -1);
}

} // namespace
