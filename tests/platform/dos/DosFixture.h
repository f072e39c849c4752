// A fresh host directory as drive C: for each test, with the DOS state reset.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/dos/CriticalError.h"
#include "platform/dos/DosFile.h"
#include "platform/host/DriveMap.h"

// Base fixture for tests that go through the DOS layer. The drive map, drive faults,
// critical-error handler and _fmode are shared by the whole process, so SetUp puts them in a known
// state, and TearDown resets the first three again.
class DosFixture : public ::testing::Test {
protected:
    std::filesystem::path root;

    void SetUp() override
    {
        std::random_device random;
        // Two random numbers keep test processes that run side by side out of each other's
        // directories.
        root = std::filesystem::temp_directory_path() /
               ("vxn-dos-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(root);
        host::test::ResetDrives();
        host::test::MapDrive('C', root.string());
        dos::test::ClearDriveFaults();
        dos::_harderr(nullptr);
        dos::_fmode = dos::O_TEXT;
    }

    void TearDown() override
    {
        host::test::ResetDrives();
        dos::test::ClearDriveFaults();
        dos::_harderr(nullptr);
        std::error_code ignored;
        // A test may leave entries read-only. The owner's rights are added back first, so that the
        // removal below can empty them.
        for (auto& entry : std::filesystem::recursive_directory_iterator(root, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root, ignored);
    }

    // Host files, written and read byte for byte.
    void WriteHostFile(const std::string& relative, const std::string& bytes)
    {
        std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the test opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string ReadHostFile(const std::string& relative)
    {
        // A missing file reads as an empty string, just like an empty one; HostFileExists tells
        // them apart.
        std::ifstream file(root / relative, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    bool HostFileExists(const std::string& relative) { return std::filesystem::exists(root / relative); }

    // The whole content of a DOS file read through a stream of the given mode.
    static std::string ReadStream(const char* path, const char* mode)
    {
        dos::FILE* stream = dos::fopen(path, mode);
        if (!stream)
            return "<not opened>";
        std::string text;
        // c is an int so that a byte of 0xFF is not taken for EOF.
        for (int c; (c = dos::fgetc(stream)) != EOF;)
            text += static_cast<char>(c);
        dos::fclose(stream);
        return text;
    }
};
