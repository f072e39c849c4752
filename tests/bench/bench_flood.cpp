// What a flooding RFC 2217 server costs the station: a peer in a child
// process agrees to the COM-PORT-OPTION and then sends one kind of traffic as
// fast as loopback takes it (data, line-state notifications, modem-state
// notifications toggling CTS, oversized subnegotiations, negotiation
// requests; data at 10 KB/s, eight times what 1200 baud carries), or nothing
// (the same station idle), while the station's port is
// open and idle (as with a dialog open). Measured from the port's opening
// until the line fails (the flood named) or 3 s: the station's CPU time (its
// own accounting, all its threads; the peer is another process) over the wall
// time, its resident memory at the end (/proc), the bytes the peer got rid of
// per second, and the seconds until the line failed (0: it did not).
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
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/Clock.h"
#include "platform/host/Settings.h"
#include "platform/pc/ComPorts.h"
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

enum Flood { kIdle, kData, kLineStates, kModemStates, kOversized, kRequests, kSlowData };

std::vector<uint8_t> Notification(uint8_t command, uint8_t value)
{
    return {kIac, kSb, kOptionComPort, uint8_t(command + kServerOffset), value, kIac, kSe};
}

// What the peer sends again and again.
std::vector<uint8_t> FloodUnit(Flood flood)
{
    std::vector<uint8_t> unit;
    switch (flood) {
    case kIdle: break;
    case kData: unit.assign(1 << 16, 0x41); break;
    case kSlowData: unit.assign(1024, 0x41); break; // every 100 ms: 10 KB/s, within the traffic limit
    case kLineStates:
        for (int i = 0; i < 1024; ++i) {
            auto n = Notification(kNotifyLinestate, 0x0E);
            unit.insert(unit.end(), n.begin(), n.end());
        }
        break;
    case kModemStates:
        for (int i = 0; i < 1024; ++i) {
            auto n = Notification(kNotifyModemstate, i % 2 ? 0x30 : 0x20);
            unit.insert(unit.end(), n.begin(), n.end());
        }
        break;
    case kOversized:
        unit = {kIac, kSb, kOptionComPort, kNotifyModemstate + kServerOffset};
        unit.resize(100 * 1024, 0x30);
        unit.insert(unit.end(), {kIac, kSe});
        break;
    case kRequests:
        for (int i = 0; i < 4096; ++i)
            unit.insert(unit.end(), {kIac, kDo, uint8_t(100 + i % 100)});
        break;
    }
    return unit;
}

// A flooding peer in a child process; its byte count in shared memory. It
// reads what the station sends, so that only its own traffic counts.
struct FloodingPeer {
    pid_t pid = -1;
    int port = 0;
    std::atomic<uint64_t>* sent = nullptr;

    explicit FloodingPeer(Flood flood)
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
        const std::vector<uint8_t> unit = FloodUnit(flood);
        pid = fork();
        if (pid == 0) {
            int fd = accept(listener, nullptr, nullptr);
            const uint8_t agree[] = {
                kIac, kDo, kOptionComPort, kIac, kSb, kOptionComPort, kNotifyModemstate + kServerOffset, 0x30,
                kIac, kSe};
            send(fd, agree, sizeof agree, MSG_NOSIGNAL);
            uint8_t answers[4096];
            if (unit.empty()) {
                while (recv(fd, answers, sizeof answers, 0) > 0) {
                }
                _exit(0);
            }
            for (ssize_t n; (n = send(fd, unit.data(), unit.size(), MSG_NOSIGNAL)) > 0;) {
                sent->fetch_add(uint64_t(n));
                if (flood == kSlowData)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                while (recv(fd, answers, sizeof answers, MSG_DONTWAIT) > 0) {
                }
            }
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

double ResidentMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

void ProgramPort()
{
    pc::outp(kLcr, 0x80); // 1200 baud 8N2
    pc::outp(kRbr, 0x60);
    pc::outp(kIer, 0x00);
    pc::outp(kLcr, 0x07);
    pc::outp(kMcr, 0x0B);
}

void BM_Flood(benchmark::State& state)
{
    host::test::UseHostClock();
    for (auto _ : state) {
        pc::test::ResetHardware();
        FloodingPeer peer(Flood(state.range(0)));
        host::test::SetSetting("VXN_COM1", "rfc2217://127.0.0.1:" + std::to_string(peer.port));
        pc::TellLineFailuresOnStandardError(false);
        const double cpu = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        ProgramPort();
        // The idle station: the driver looks at the line now and then, as the
        // keepalive does.
        double failedAfter = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            while (pc::inp(kLsr) & 0x01)
                pc::inp(kRbr);
            if (!pc::LineFailure(0).empty()) {
                failedAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cpu_over_wall"] = (CpuSeconds() - cpu) / wall;
        state.counters["rss_mb"] = ResidentMb();
        state.counters["peer_bytes_per_s"] = double(peer.sent->load()) / wall;
        state.counters["failed_after_s"] = failedAfter;
        if (failedAfter > 0)
            state.SetLabel(pc::LineFailure(0).substr(pc::LineFailure(0).find(": ") + 2));
        pc::test::ResetHardware();
        host::test::ClearSettings();
        pc::TellLineFailuresOnStandardError(true);
    }
}
BENCHMARK(BM_Flood)
    ->ArgName("kind")
    ->DenseRange(kIdle, kSlowData)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
