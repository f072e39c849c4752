// EnterProgrammingMode and the eight row reads against the simulated pager
// in real time at 1200 baud. Reported: wall time over the wire time of the
// bytes exchanged plus the mandated pauses (target at most 1.10), and CPU
// time over wall time (target at most 0.02).
#include "comms/Link.h"
#include "comms/LinkRequests.h"
#include "platform/bios/Clock.h"
#include "tests/support/LinkPeer.h"
#include "tools/vxnsim/SimulatedPager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

constexpr double kByteSeconds = 11.0 / 1200; // 8N2
// Requests: programming mode 9, mode 6, set-up 10, eight row reads of 16;
// replies: three of 4, eight of 11.
constexpr int kBytesOnTheLine = 9 + 6 + 10 + 8 * 16 + 3 * 4 + 8 * 11;
constexpr int kRequests = 11;
constexpr double kPauseSeconds = 0.001; // before each send

void ReadWholePager(benchmark::State& state)
{
    bios::test::UseHostClock();
    std::string error;
    auto pager = vxnsim::SimulatedPager::Create("", &error);
    OpenLinkPort(pager);
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpuStart = std::clock();
        int result = EnterProgrammingMode();
        for (int row = 0; row < 64 && result == 0; row += 8) {
            uint8_t payload[kMaxPayload], reply[kMaxFrame];
            result = SendPagerCommand(payload, reply, RowReadRequest(payload, row), kRowReadReply, 0);
        }
        if (result != 0)
            state.SkipWithError("the simulated pager did not answer");
        cpu += double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    CloseLinkPort();
    double runs = double(state.iterations());
    state.counters["wall_over_wire"] = wall / runs / (kBytesOnTheLine * kByteSeconds + kRequests * kPauseSeconds);
    state.counters["cpu_over_wall"] = cpu / wall;
}

BENCHMARK(ReadWholePager)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
