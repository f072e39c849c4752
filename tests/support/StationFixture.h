// A clean station for each test: drive C: in a fresh temporary directory with
// the program directory C:\VXN48, the program's globals at their start values,
// a headless screen, a scripted key queue, the virtual clock, and program exit
// intercepted. A database loaded by a test is released after it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class StationFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of a DOS path below drive C: ("VXN48\\CONFIG.VXN").
    std::filesystem::path HostPath(const std::string& relative) const;
    void WriteHostFile(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    void WriteHostFile(const std::string& relative, const std::string& text) const;
    std::vector<uint8_t> ReadHostFile(const std::string& relative) const;
    void MakeHostDirectory(const std::string& relative) const;

    std::filesystem::path root_; // host directory of drive C:
};

// Resets every global of the program core to its start value.
void ResetCoreGlobals();

// Runs code that may end the program; returns the exit status, or -1 if it returned.
template <class F>
int ExitStatusOf(F&& code);

#include "platform/host/ProgramExit.h"

template <class F>
int ExitStatusOf(F&& code)
{
    try {
        code();
    } catch (const host::test::ProgramExited& exited) {
        return exited.status;
    }
    return -1;
}
