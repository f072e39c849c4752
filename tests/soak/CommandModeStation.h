// A command-mode station on the sample database (VXN5711, MANUFACTURING)
// with the simulated pager on the virtual clock, run command after command
// as separate program runs would: each run starts from the start values of
// the link and the pager operations, and is judged by what the pager and the
// output file hold afterwards.
#pragma once

#include "comms/EEPROMImage.h"
#include "comms/PagerAccess.h"
#include "comms/PagerOperations.h"
#include "core/Station.h"
#include "dataset/DataSet.h"
#include "tests/support/PagerFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Both EEPROMs of a pager.
struct PagerImages {
    std::array<uint8_t, 64> config{};
    std::vector<uint8_t> prompts;
    bool operator==(const PagerImages&) const = default;
};

class CommandModeStation : public PagerTest {
protected:
    static constexpr int kProductType = 18;

    void SetUp() override
    {
        PagerTest::SetUp();
        OperatingMode = COMMAND_MODE;
        UserGroup = MANUFACTURING;
        LoadSampleDatabase(kProductType);
        std::filesystem::copy_file(std::filesystem::path(VXN_SOURCE_DIR) / "data" / "samples" / "INFILE.DAT",
                                   root_ / "INFILE.DAT");
        OpenPager();
    }

    PagerImages Images() { return {PagerImage(), PagerPrompts()}; }
    void SetImages(const PagerImages& images)
    {
        PagerImage() = images.config;
        PagerPrompts() = images.prompts;
    }

    // One command as a program run would give it; its exit code.
    int Run(int command)
    {
        std::memset(EEPROMMap, 0, sizeof EEPROMMap);
        maskNum = buildId = 0;
        DOSReturnCode = SUCCESSFUL_COMPLETION;
        InitialiseDataSet(READ_ONLY_DATA_SET, kProductType);
        InitialiseDataSet(READ_WRITE_DATA_SET, kProductType);
        std::filesystem::remove(root_ / "OUTFILE.DAT");
        const int result = PagerAccess(command);
        EXPECT_TRUE((result == 0) == (DOSReturnCode == SUCCESSFUL_COMPLETION))
            << "result " << result << ", exit code " << DOSReturnCode;
        return DOSReturnCode;
    }

    // The output file of the last READ; empty when there is none.
    std::string OutputFile() const
    {
        std::ifstream in(root_ / "OUTFILE.DAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Requests the interface takes during a clean run of the command from the
    // images: their payloads, in order.
    std::vector<Bytes> CleanRunRequests(int command, const PagerImages& from)
    {
        SetImages(from);
        const size_t before = Requests().size();
        EXPECT_EQ(Run(command), SUCCESSFUL_COMPLETION);
        const std::vector<Bytes> all = Requests();
        return std::vector<Bytes>(all.begin() + long(before), all.end());
    }

    vxnsim::Faults& Faults() { return pager_->FaultsNow(); }
};

// Request payloads by kind.
inline bool IsRowRead(const Bytes& payload, int row)
{
    return payload.size() == 12 && payload[0] == 0x05 && payload[3] == 0x07 && payload[4] == row;
}
inline bool IsRowWrite(const Bytes& payload)
{
    return payload.size() == 15 && payload[0] == 0x05 && payload[3] == 0x07 && payload[5] == 0x08;
}
inline bool IsPromptQuadRead(const Bytes& payload) { return payload.size() == 8 && payload[6] == 0x84; }
