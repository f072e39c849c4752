// The station waiting for keys, and the time a key takes to arrive.
//
// IdleKeyWait: the window kit's key wait (kit::vgetkey) with an idle routine,
// which it calls at every BIOS tick, and the terminal reader on a
// pseudo-terminal that stays silent; the idle routine ends the wait with a key
// when the run is over. Reported: the process's CPU
// seconds over wall seconds (target at most 0.005, half a percent of one core)
// and idle calls a second (18.2 expected). The run lasts VXN_IDLE_SECONDS
// seconds (default 3).
//
// KeyLatency: a byte written into the pseudo-terminal to bioskey(0) returning
// its key, plain keys and escape sequences alternately. Reported: median and
// maximum in milliseconds (target under 5).
#include "platform/bios/Keyboard.h"
#include "platform/host/Clock.h"
#include "platform/kit/Keys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// A pseudo-terminal in raw mode whose terminal side is the key source.
struct PseudoTerminal {
    int master = -1, terminal = -1;
    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        termios raw{};
        if (terminal < 0 || tcgetattr(terminal, &raw) != 0)
            return;
        cfmakeraw(&raw);
        tcsetattr(terminal, TCSANOW, &raw);
        bios::test::UseTerminalInput(terminal);
    }
    bool Ready() const { return terminal >= 0; }
};

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double RunSeconds()
{
    const char* text = std::getenv("VXN_IDLE_SECONDS");
    double seconds = text ? std::atof(text) : 0;
    return seconds > 0 ? seconds : 3;
}

constexpr int kRunOver = 0x4400;
long idleCalls = 0;
uint64_t runEndMs = 0;
int CountingIdle(int)
{
    ++idleCalls;
    return host::NowMs() >= runEndMs ? kRunOver : -1;
}

PseudoTerminal& Terminal()
{
    static PseudoTerminal* terminal = new PseudoTerminal; // its reader outlives every benchmark
    return *terminal;
}

void IdleKeyWait(benchmark::State& state)
{
    if (!Terminal().Ready()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    double seconds = RunSeconds();
    for (auto _ : state) {
        idleCalls = 0;
        double cpuStart = CpuSeconds();
        auto start = std::chrono::steady_clock::now();
        runEndMs = host::NowMs() + uint64_t(seconds * 1000);
        if (kit::vgetkey(CountingIdle) != kRunOver)
            state.SkipWithError("a key arrived from the silent terminal");
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cpu_over_wall"] = (CpuSeconds() - cpuStart) / wall;
        state.counters["idle_calls_per_second"] = double(idleCalls) / wall;
    }
}

BENCHMARK(IdleKeyWait)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void KeyLatency(benchmark::State& state)
{
    if (!Terminal().Ready()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    struct Key {
        std::string bytes;
        int code;
    } keys[] = {{"a", 'a'}, {"\x1b[15~", 0x3F00}, {"\r", 0x000D}, {"\x1b[1;2Q", 0x5500}};
    std::vector<double> latencies;
    for (auto _ : state) {
        for (int i = 0; i < 400; ++i) {
            const Key& key = keys[i % 4];
            auto written = std::chrono::steady_clock::now();
            if (write(Terminal().master, key.bytes.data(), key.bytes.size()) != ssize_t(key.bytes.size())) {
                state.SkipWithError("write to the pseudo-terminal failed");
                return;
            }
            if (bios::bioskey(0) != key.code) {
                state.SkipWithError("a key arrived as another");
                return;
            }
            latencies.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - written).count());
        }
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["max_ms"] = latencies.back();
}

BENCHMARK(KeyLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
