// The command-mode commands on the sample database's VXN5711 against the
// simulated pager in real time at 1200 baud, each from a pager the command
// expects (PROGRAM and PROGRAM PROMPTS first, then READ, RDVERIFY and RESET
// of what they programmed). Reported per command:
// - frames_over_minimum: requests sent over the requests the pager
//   operations prescribe at the least (each read once; targets at most 1.10
//   for PROGRAM, PROGRAM PROMPTS and RDVERIFY, 1.50 for RESET, whose read,
//   like READ's, needs two agreeing replies a row);
// - wall_over_minimum: wall time over the wire time of that minimum list plus
//   the pauses the protocol mandates;
// - wall_over_wire: wall time over the wire time of the bytes exchanged plus
//   the same pauses (target at most 1.10);
// - cpu_over_wall (target at most 0.02), and the requests sent.
#include "comms/EEPROMImage.h"
#include "comms/PagerAccess.h"
#include "comms/PagerOperations.h"
#include "comms/PromptProgramming.h"
#include "database/Prompts.h"
#include "dataset/DataItemValues.h"
#include "dataset/DataSet.h"
#include "dataset/FixedItems.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/DosMemory.h"
#include "platform/host/Clock.h"
#include "platform/host/DriveMap.h"
#include "platform/host/ProgramExit.h"
#include "platform/host/Settings.h"
#include "platform/pc/LineDevice.h"
#include "program/Program.h"
#include "tests/support/StationFixture.h"
#include "tools/vxnsim/SimulatedPager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

constexpr double kByteSeconds = 11.0 / 1200; // 8N2
constexpr double kPauseSeconds = 0.001;      // before each request

// A request of the minimum list: its payload and its reply's payload lengths.
struct Frame {
    int request, reply;
};
constexpr Frame kEnter[] = {{5, 0}, {2, 0}, {6, 0}};
constexpr Frame kRowRead{12, 7}, kRowWrite{15, 0}, kRelease{1, 0};
constexpr Frame kBlockRead{8, 17}, kBlockWrite{21, 0};
constexpr Frame kDetails[] = {{6, 0}, {9, 0}, {8, 2}, {8, 5}}; // flag and quad written, then read
constexpr Frame kDetailReads[] = {{8, 2}, {8, 5}};
constexpr int kRows = 8;

// Pauses of the sequences: the quiet line, the pager's restart (two of 1.5 s
// for the new family) and the prompts EEPROM's write cycles.
constexpr double kLineIdle = 0.2, kRestart = 3.0, kWriteCycle = 0.12;

// The requests a command prescribes at the least, with its pauses.
struct MinimumList {
    std::vector<Frame> frames;
    double waits = 0;

    void Add(Frame frame, int times = 1) { frames.insert(frames.end(), size_t(times), frame); }
    template <size_t N>
    void Add(const Frame (&list)[N])
    {
        frames.insert(frames.end(), list, list + N);
    }
    double WireSeconds() const
    {
        double seconds = waits;
        for (const Frame& f : frames)
            seconds += (f.request + 4 + f.reply + 4) * kByteSeconds + kPauseSeconds;
        return seconds;
    }
};

void AddRead(MinimumList& list)
{
    list.waits += kLineIdle + kWriteCycle;
    list.Add(kEnter);
    list.Add(kRowRead, kRows);
    list.Add(kDetailReads);
}

// The reset sequence (two flag rows read and written, release, programming
// mode again, the two rows put back), the prompt details, the release.
void AddRestartDetailsRelease(MinimumList& list)
{
    list.waits += kRestart + kLineIdle + 3 * kWriteCycle;
    list.Add({kRowRead, kRowWrite, kRowRead, kRowWrite, kRelease});
    list.Add(kEnter);
    list.Add(kRowWrite, 2);
    list.Add(kDetails);
    list.Add(kRelease);
}

// The prompt texts of the run just made: blocks written (a last partial block
// read first), then each read back after a write cycle.
void AddPrompts(MinimumList& list)
{
    int bus = 0, offset = 0, length = 0;
    uint8_t* data = nullptr;
    if (GetPromptsData(ItemWord(kProductTypeItem, READ_WRITE_DATA_SET),
                       ItemWord(kPromptsVariantItem, READ_WRITE_DATA_SET),
                       ItemWord(kMessagesVariantItem, READ_WRITE_DATA_SET), maskNum, &bus, &offset, &data, &length) < 0)
        return;
    dos::farfree(data);
    const int blocks = (length + 15) / 16;
    list.waits += kLineIdle + blocks * kWriteCycle;
    list.Add(kEnter[0]);
    if (length % 16 != 0)
        list.Add(kBlockRead);
    list.Add(kBlockWrite, blocks);
    list.Add(kBlockRead, blocks);
}

MinimumList Minimum(int command)
{
    MinimumList list;
    switch (command) {
    case CMD_READ: AddRead(list); break;
    case CMD_RDVERIFY:
        list.Add(kEnter);
        list.Add(kRowRead, kRows);
        list.Add(kRelease);
        break;
    case CMD_PROGRAM:
    case CMD_PROGRAM_PROMPTS:
        list.waits += kLineIdle;
        list.Add(kRowRead); // the build id
        list.Add(kEnter);
        list.Add(kRowWrite, kRows);
        list.Add(kRowRead, kRows);
        if (command == CMD_PROGRAM_PROMPTS)
            AddPrompts(list);
        AddRestartDetailsRelease(list);
        break;
    case CMD_RESET:
        AddRead(list);
        AddRestartDetailsRelease(list);
        break;
    }
    return list;
}

std::shared_ptr<vxnsim::SimulatedPager> pager;

// The station's directory, removed when the benchmarks end.
struct StationDirectory {
    fs::path root;
    ~StationDirectory()
    {
        std::error_code ignored;
        if (!root.empty())
            fs::remove_all(root, ignored);
    }
} stationDirectory;

std::string Field(const std::string& text, size_t size)
{
    std::string field = text;
    field.resize(size, '\0');
    return field;
}

// A station on drive C: in a new directory, started in command mode once.
void StartStation()
{
    if (pager)
        return;
    std::random_device random;
    const fs::path root = fs::temp_directory_path() / ("vxn-bench-" + std::to_string(random()));
    stationDirectory.root = root;
    const fs::path station = root / "VXN48";
    fs::create_directories(station / "DATABASE");
    const fs::path built = fs::path(VXN_BIN_DIR) / ".." / "database";
    for (const char* name : {"DATA.DB", "PROMPTS.DB"})
        fs::copy_file(built / name, station / "DATABASE" / name);
    fs::copy_file(fs::path(VXN_SOURCE_DIR) / "data" / "samples" / "INFILE.DAT", station / "INFILE.DAT");
    std::ofstream(station / "CONFIG.VXN", std::ios::binary)
        << std::string{0x1A, MANUFACTURING, 0} << Field("C:\\VXN48\\DATABASE\\", 80) << Field("C:\\VXN48\\", 80)
        << Field("C:\\VXN48\\", 80) << Field("INFILE.DAT", 13) << Field("OUTFILE.DAT", 13) << std::string(2, '\0');

    host::test::ClearSettings();
    host::test::MapDrive('C', root.string());
    host::test::SetProgramDirectory(station.string());
    host::test::SetSetting("VXN_COM1", "sim");
    host::test::InterceptExit(true);
    bios::test::UseHeadlessScreen();
    bios::test::UseKeyQueue();
    host::test::UseHostClock();
    std::string error;
    pager = vxnsim::SimulatedPager::Create("", &error);
    pc::SetLineDeviceFactory([](const std::string&, std::string*) -> std::shared_ptr<pc::LineDevice> { return pager; });
    ResetCoreGlobals();
    char program[] = "vxntool", word[] = "PROGRAM";
    char* argv[] = {program, word, nullptr};
    if (ExitStatusOf([&] { Initialise(2, argv); }) != -1)
        pager.reset();
}

// What a new program run starts with: an empty image, mask number and build
// id 0, both data sets as initialised.
void StartAsANewRun()
{
    std::memset(EEPROMMap, 0, sizeof EEPROMMap);
    maskNum = buildId = 0;
    DOSReturnCode = 0;
    InitialiseDataSet(READ_ONLY_DATA_SET, CurrentProductType);
    InitialiseDataSet(READ_WRITE_DATA_SET, CurrentProductType);
}

void RunCommand(benchmark::State& state, int command)
{
    StartStation();
    if (!pager) {
        state.SkipWithError("the station did not start");
        return;
    }
    double wall = 0, cpu = 0, wire = 0;
    int sent = 0;
    for (auto _ : state) {
        const vxnsim::LineCounts before = pager->Counts();
        const int requestsBefore = pager->Interface().Counts().requests;
        StartAsANewRun();
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpuStart = std::clock();
        const int result = PagerAccess(command);
        cpu += double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != 0)
            state.SkipWithError("the command failed");
        const vxnsim::LineCounts& after = pager->Counts();
        const int bytes = after.bytesIn - before.bytesIn + after.bytesOut - before.bytesOut;
        const int requests = pager->Interface().Counts().requests - requestsBefore;
        wire += bytes * kByteSeconds + requests * kPauseSeconds;
        sent += requests;
    }
    const MinimumList minimum = Minimum(command);
    const double runs = double(state.iterations());
    wire += minimum.waits * runs;
    state.counters["frames_over_minimum"] = sent / runs / double(minimum.frames.size());
    state.counters["wall_over_minimum"] = wall / (minimum.WireSeconds() * runs);
    state.counters["wall_over_wire"] = wall / wire;
    state.counters["cpu_over_wall"] = cpu / wall;
    state.counters["requests"] = sent / runs;
    state.counters["minimum_requests"] = double(minimum.frames.size());
}

void ProgramCommand(benchmark::State& state) { RunCommand(state, CMD_PROGRAM); }
void ProgramPromptsCommand(benchmark::State& state) { RunCommand(state, CMD_PROGRAM_PROMPTS); }
void ReadCommand(benchmark::State& state) { RunCommand(state, CMD_READ); }
void VerifyCommand(benchmark::State& state) { RunCommand(state, CMD_RDVERIFY); }
void ResetCommand(benchmark::State& state) { RunCommand(state, CMD_RESET); }

BENCHMARK(ProgramCommand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ProgramPromptsCommand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ReadCommand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(VerifyCommand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ResetCommand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
