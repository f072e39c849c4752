// EnterProgrammingMode and the eight row reads against the simulated pager
// in real time at 1200 baud: each row read once, and confirmed as the pager
// operations read it (two agreeing replies). Reported: wall time over the
// wire time of the bytes exchanged plus the pause before each request
// (target at most 1.10; confirming may add frames, not time beyond them),
// CPU time over wall time (target at most 0.02), and the requests sent.
#include "comms/EEPROMImage.h"
#include "comms/Link.h"
#include "comms/LinkRequests.h"
#include "platform/host/Clock.h"
#include "tests/support/LinkPeer.h"
#include "tools/vxnsim/SimulatedPager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

constexpr double kByteSeconds = 11.0 / 1200; // 8N2
constexpr double kPauseSeconds = 0.001;      // before each send

int ReadRowOnce(int row)
{
    uint8_t payload[kMaxPayload], reply[kMaxFrame];
    return SendPagerCommand(payload, reply, RowReadRequest(payload, row), kRowReadReply, 0);
}

int ReadRowConfirmed(int row)
{
    uint8_t bytes[kRowBytes];
    return ReadPagerRow(row, bytes);
}

void ReadWholePager(benchmark::State& state, int (*readRow)(int))
{
    host::test::UseHostClock();
    std::string error;
    auto pager = vxnsim::SimulatedPager::Create("", &error);
    OpenLinkPort(pager);
    double wall = 0, cpu = 0, wire = 0;
    int requests = 0;
    for (auto _ : state) {
        const vxnsim::LineCounts before = pager->Counts();
        const int requestsBefore = pager->Interface().Counts().requests;
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpuStart = std::clock();
        int result = EnterProgrammingMode();
        for (int row = 0; row < 64 && result == 0; row += 8)
            result = readRow(row);
        if (result != 0)
            state.SkipWithError("the simulated pager did not answer");
        cpu += double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const vxnsim::LineCounts& after = pager->Counts();
        const int sent = pager->Interface().Counts().requests - requestsBefore;
        wire += (after.bytesIn - before.bytesIn + after.bytesOut - before.bytesOut) * kByteSeconds +
                sent * kPauseSeconds;
        requests += sent;
    }
    CloseLinkPort();
    state.counters["wall_over_wire"] = wall / wire;
    state.counters["cpu_over_wall"] = cpu / wall;
    state.counters["requests"] = double(requests) / double(state.iterations());
}

BENCHMARK_CAPTURE(ReadWholePager, OnceEach, ReadRowOnce)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(ReadWholePager, Confirmed, ReadRowConfirmed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
