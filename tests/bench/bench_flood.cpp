// What a flooding RFC 2217 server costs the station: a peer in a child
// process agrees to the COM-PORT-OPTION and then sends data as fast as
// loopback takes it, while the station's port is open and idle (as with a
// dialog open). Reported: the station's CPU time (its own accounting, all its
// threads; the peer is another process) over the wall time, and the bytes the
// peer got rid of per second.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "platform/pc/IoPorts.h"
#include "platform/pc/Rfc2217Protocol.h"

namespace {

using namespace pc::rfc2217;

constexpr unsigned kBase = 0x3F8;
constexpr unsigned kRbr = kBase, kIer = kBase + 1, kLcr = kBase + 3, kMcr = kBase + 4, kLsr = kBase + 5;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A flooding peer in a child process; its byte count in shared memory.
struct FloodingPeer {
    pid_t pid = -1;
    int port = 0;
    std::atomic<uint64_t>* sent = nullptr;

    FloodingPeer()
    {
        sent = static_cast<std::atomic<uint64_t>*>(
            mmap(nullptr, sizeof *sent, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        new (sent) std::atomic<uint64_t>(0);
        int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 1);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        pid = fork();
        if (pid == 0) {
            int fd = accept(listener, nullptr, nullptr);
            const uint8_t agree[] = {
                kIac, kDo, kOptionComPort, kIac, kSb, kOptionComPort, kNotifyModemstate + kServerOffset, 0x30,
                kIac, kSe};
            send(fd, agree, sizeof agree, MSG_NOSIGNAL);
            std::vector<uint8_t> data(1 << 16, 0x41);
            for (ssize_t n; (n = send(fd, data.data(), data.size(), MSG_NOSIGNAL)) > 0;)
                sent->fetch_add(uint64_t(n));
            _exit(0);
        }
        close(listener);
    }
    ~FloodingPeer()
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        munmap(sent, sizeof *sent);
    }
};

void ProgramPort()
{
    pc::outp(kLcr, 0x80); // 1200 baud 8N2
    pc::outp(kRbr, 0x60);
    pc::outp(kIer, 0x00);
    pc::outp(kLcr, 0x07);
    pc::outp(kMcr, 0x0B);
}

void BM_FloodWhileIdle(benchmark::State& state)
{
    host::test::UseHostClock();
    for (auto _ : state) {
        pc::test::ResetHardware();
        FloodingPeer peer;
        host::test::SetSetting("VXN_COM1", "rfc2217://127.0.0.1:" + std::to_string(peer.port));
        ProgramPort();
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // connected and flooding
        const double cpu = CpuSeconds();
        const uint64_t sent = peer.sent->load();
        const auto start = std::chrono::steady_clock::now();
        // The idle station: the driver looks at the line now and then, as the
        // keepalive does.
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            while (pc::inp(kLsr) & 0x01)
                pc::inp(kRbr);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cpu_over_wall"] = (CpuSeconds() - cpu) / wall;
        state.counters["peer_bytes_per_s"] = double(peer.sent->load() - sent) / wall;
        pc::test::ResetHardware();
        host::test::ClearSettings();
    }
}
BENCHMARK(BM_FloodWhileIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
