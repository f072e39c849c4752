// Command-mode PROGRAM and READ of the sample database's VXN5711 against the
// simulated pager in real time at 1200 baud. Reported per command: wall time
// over the wire time of the bytes exchanged plus the pauses the protocol
// mandates (target at most 1.10; READ, whose reads are confirmed by a second
// read, at most 1.05), CPU time over wall time (target at most 0.02), and the
// requests sent.
#include "comms/PagerOperations.h"
#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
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
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

constexpr double kByteSeconds = 11.0 / 1200; // 8N2
constexpr double kPauseSeconds = 0.001;      // before each request
// Pauses of the sequences: the quiet line (0.2 s), the pager's restart (two
// of 1.5 s for the new family) and the prompts EEPROM's write cycles (0.12 s).
constexpr double kReadWaits = 0.2 + 0.12;
constexpr double kProgramWaits = 0.2 + 3.0 + 0.2 + 3 * 0.12;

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

void RunCommand(benchmark::State& state, int command, double waits)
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
        DOSReturnCode = 0;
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
        wire += bytes * kByteSeconds + requests * kPauseSeconds + waits;
        sent += requests;
    }
    state.counters["wall_over_wire"] = wall / wire;
    state.counters["cpu_over_wall"] = cpu / wall;
    state.counters["requests"] = double(sent) / double(state.iterations());
}

void ProgramCommand(benchmark::State& state) { RunCommand(state, CMD_PROGRAM, kProgramWaits); }
void ReadCommand(benchmark::State& state) { RunCommand(state, CMD_READ, kReadWaits); }

BENCHMARK(ProgramCommand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ReadCommand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
