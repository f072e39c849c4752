// A machine for installer tests: drives A: (the medium), B: and C: in a fresh
// temporary directory, two serial ports, a headless screen and a key queue.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class InstallFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of a drive's file ("C:\VXN48\X" as "VXN48/X").
    std::filesystem::path HostFile(char drive, const std::string& relative) const;
    void WriteFile(char drive, const std::string& relative, const std::string& bytes) const;
    std::string ReadFile(char drive, const std::string& relative) const;

    // A one-language control file listing the given file records (five lines
    // each) whose message n reads "M<n>" with the conversions its use passes.
    static std::string ControlFile(const std::vector<std::string>& records, int languages = 1);
    // A configuration template of the user group.
    static std::string Template(int userGroup);

    // Runs the installation with the keys: its result, or 1000 + the status
    // when it ended through the program's exit.
    static int Install(const char* keys, const char* programPath = "A:\\VXNINST.EXE");

    std::filesystem::path root;
};
