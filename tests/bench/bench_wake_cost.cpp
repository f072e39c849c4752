// What this machine charges a process for the least a 1200-baud line needs,
// without the station: the floor under the line benchmark's figures.
//
// TimedSleep: a thread that sleeps one character time (9.17 ms) and wakes,
// as the timer thread does for every character the UART sends. SendAfterSleep:
// the same, then one byte over a loopback TCP connection to a peer thread
// that waits for it (an RFC 2217 line sending a character); the peer's CPU is
// reported apart. Reported: the process's own CPU microseconds per character
// and what one character a character time costs as a share of one core.
#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

constexpr auto kCharacterTime = std::chrono::microseconds(9167);
constexpr int kCharacters = 300;

double ThreadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Report(benchmark::State& state, double cpuSeconds, int64_t characters)
{
    double perCharacterUs = cpuSeconds / double(characters) * 1e6;
    state.counters["cpu_us_per_char"] = perCharacterUs;
    state.counters["share_of_core"] = perCharacterUs / double(kCharacterTime.count());
}

void TimedSleep(benchmark::State& state)
{
    double cpu = 0;
    for (auto _ : state) {
        double start = ThreadCpuSeconds();
        for (int i = 0; i < kCharacters; ++i)
            std::this_thread::sleep_for(kCharacterTime);
        cpu += ThreadCpuSeconds() - start;
    }
    Report(state, cpu, state.iterations() * kCharacters);
}

// A connected pair of loopback TCP sockets with TCP_NODELAY, as a line has.
bool LoopbackPair(int* client, int* server)
{
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bool ok = listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              listen(listener, 1) == 0 && getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    *client = ok ? socket(AF_INET, SOCK_STREAM, 0) : -1;
    ok = ok && *client >= 0 && connect(*client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    *server = ok ? accept(listener, nullptr, nullptr) : -1;
    if (listener >= 0)
        close(listener);
    int one = 1;
    for (int fd : {*client, *server})
        if (fd >= 0)
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return ok && *server >= 0;
}

void SendAfterSleep(benchmark::State& state)
{
    int client = -1, server = -1;
    if (!LoopbackPair(&client, &server)) {
        state.SkipWithError("no loopback connection");
        return;
    }
    double cpu = 0, peerCpu = 0;
    for (auto _ : state) {
        std::thread peer([&] {
            double start = ThreadCpuSeconds();
            for (int i = 0; i < kCharacters; ++i) {
                pollfd readable{server, POLLIN, 0};
                uint8_t byte;
                if (poll(&readable, 1, 1000) != 1 || recv(server, &byte, 1, 0) != 1)
                    break;
            }
            peerCpu += ThreadCpuSeconds() - start;
        });
        double start = ThreadCpuSeconds();
        for (int i = 0; i < kCharacters; ++i) {
            std::this_thread::sleep_for(kCharacterTime);
            uint8_t byte = 0x55;
            send(client, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        }
        cpu += ThreadCpuSeconds() - start;
        peer.join();
    }
    close(client);
    close(server);
    Report(state, cpu, state.iterations() * kCharacters);
    state.counters["peer_cpu_us_per_char"] = peerCpu / double(state.iterations() * kCharacters) * 1e6;
}

BENCHMARK(TimedSleep)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SendAfterSleep)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
