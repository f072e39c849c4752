// What the line costs: command-mode READ and PROGRAM of vxntool, run as a
// process against the pager simulated in-process ("sim"), against vxnsim over
// RFC 2217, and against pyserial's RFC 2217 server in front of vxnsim.
// Reported per run: the station's CPU time (its own accounting, all threads)
// over its wall time (target at most 0.01), and the wall time itself. The
// pyserial runs need python3-serial.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// pid stays -1 until a fork succeeds, and port stays empty when the child ends before printing a
// line; Command takes an empty port as a server that failed to start.
struct Server {
    pid_t pid = -1;
    std::string port;
};

// Shared by the whole run: Prepare fills it once, and its destructor at process exit stops the
// servers before it removes the directory that holds their files.
struct Bench {
    fs::path root;
    Server vxnsim, pyserial, vxnsimBehindPyserial;
    ~Bench()
    {
        for (Server* server : {&pyserial, &vxnsim, &vxnsimBehindPyserial}) {
            // The test matters: kill with pid -1 would signal every process this user may signal.
            // The waitpid after it makes sure the server has ended before its files go.
            if (server->pid > 0) {
                kill(server->pid, SIGTERM);
                waitpid(server->pid, nullptr, 0);
            }
        }
        std::error_code ignored;
        if (!root.empty())
            fs::remove_all(root, ignored);
    }
} bench;

std::string Field(const std::string& text, size_t size)
{
    // Pads with zero bytes or cuts to size: "INFILE.DAT" has 10 characters, so a field of 13 gets
    // three zeros.
    std::string field = text;
    field.resize(size, '\0');
    return field;
}

// Starts a server whose first output line ends with the port it serves.
Server StartServer(const std::string& command)
{
    Server server;
    int out[2];
    if (pipe(out) != 0)
        return server;
    server.pid = fork();
    if (server.pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        // The shell's exec replaces the shell with the server, so the pid kept here is the
        // server's own and SIGTERM reaches it directly.
        execl("/bin/sh", "sh", "-c", ("exec " + command + " </dev/null").c_str(), nullptr);
        // _exit skips the static destructors; a plain exit would run ~Bench in the child and stop
        // servers that belong to the parent.
        _exit(127);
    }
    // With the parent's write end still open, read would not see end of file when the child dies
    // early, and the loop below would hang.
    close(out[1]);
    std::string text;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        text += c;
    close(out[0]);
    size_t last = text.find_last_of(": ");
    server.port = last == std::string::npos ? text : text.substr(last + 1);
    return server;
}

void Prepare()
{
    // A root that is set marks the work as done, so the later benchmarks reuse the same servers
    // and files, and READ finds what PROGRAM stored.
    if (!bench.root.empty())
        return;
    std::random_device random;
    bench.root = fs::temp_directory_path() / ("vxn-line-bench-" + std::to_string(random()));
    const fs::path station = bench.root / "drive_c" / "VXN48";
    fs::create_directories(station / "DATABASE");
    const fs::path bin = VXN_BIN_DIR;
    fs::copy_file(bin / "vxntool", station / "vxntool");
    for (const char* name : {"DATA.DB", "PROMPTS.DB"})
        fs::copy_file(bin / ".." / "database" / name, station / "DATABASE" / name);
    fs::copy_file(fs::path(VXN_SOURCE_DIR) / "data" / "samples" / "INFILE.DAT", station / "INFILE.DAT");
    // 3 + 3 * 80 + 2 * 13 + 2 = 271 bytes. The braces make a string of three characters, the last
    // a zero byte. The temporary stream closes the file at the end of the statement.
    std::ofstream(station / "CONFIG.VXN", std::ios::binary)
        << std::string{0x1A, 3, 0} << Field("C:\\VXN48\\DATABASE\\", 80) << Field("C:\\VXN48\\", 80)
        << Field("C:\\VXN48\\", 80) << Field("INFILE.DAT", 13) << Field("OUTFILE.DAT", 13) << std::string(2, '\0');
    auto startVxnsim = [&](const std::string& name) {
        // Port 0 lets the system pick a free port, which StartServer reads back. The file names
        // come from name, so the two simulators keep separate pagers.
        return StartServer((bin / "vxnsim").string() +
                           " --rfc2217 127.0.0.1:0 --idle 3600 config=" + (bench.root / (name + ".bin")).string() +
                           " prompts=" + (bench.root / (name + "-prompts.bin")).string());
    };
    bench.vxnsim = startVxnsim("vxnsim");
    bench.vxnsimBehindPyserial = startVxnsim("pyserial");
    // Must come after vxnsimBehindPyserial has started, whose port goes on the command line.
    bench.pyserial = StartServer("/usr/bin/python3 " VXN_SOURCE_DIR "/tests/bench/rfc2217_pyserial_server.py " +
                                 bench.vxnsimBehindPyserial.port);
}

std::string Line(int which)
{
    switch (which) {
    case 0:
        // The files carry the simulated pager from one vxntool process to the next, as the
        // simulation itself ends with the process.
        return "sim:config=" + (bench.root / "sim-pager.bin").string() +
               ",prompts=" + (bench.root / "sim-prompts.bin").string();
    case 1: return "rfc2217://127.0.0.1:" + bench.vxnsim.port;
    default: return "rfc2217://127.0.0.1:" + bench.pyserial.port;
    }
}

// Runs vxntool COMMAND; its exit status, CPU seconds and wall seconds.
int RunStation(const std::string& command, const std::string& line, double* cpu, double* wall)
{
    // Taken before the fork, so the wall time includes starting the process.
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        fs::current_path(bench.root);
        setenv("HOME", bench.root.c_str(), 1);
        setenv("VXN_DRIVE_C", (bench.root / "drive_c").c_str(), 1);
        setenv("VXN_COM1", line.c_str(), 1);
        // Ports set in the caller's environment must not reach the station under test.
        unsetenv("VXN_COM2");
        unsetenv("VXN_LPT1");
        std::string program = (bench.root / "drive_c" / "VXN48" / "vxntool").string();
        if (!freopen("/dev/null", "r", stdin) || !freopen("/dev/null", "w", stdout))
            _exit(127);
        execl(program.c_str(), program.c_str(), command.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child; RUSAGE_CHILDREN would add up the servers and
    // earlier runs once they are reaped.
    wait4(child, &status, 0, &usage);
    *wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // A child ended by a signal gives -1 and a failed exec 127, so Command needs to test for
    // nonzero alone.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Command(benchmark::State& state, const std::string& command)
{
    Prepare();
    const int which = int(state.range(0));
    if (which > 0 && (which == 1 ? bench.vxnsim : bench.pyserial).port.empty()) {
        state.SkipWithError("the RFC 2217 server did not start");
        return;
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double runCpu = 0, runWall = 0;
        int status = RunStation(command, Line(which), &runCpu, &runWall);
        if (status != 0) {
            state.SkipWithError(("vxntool " + command + " ended with " + std::to_string(status)).c_str());
            return;
        }
        cpu += runCpu;
        wall += runWall;
        state.SetIterationTime(runWall);
    }
    // The ratio of the sums, so a longer run weighs more than a short one.
    state.counters["cpu_over_wall"] = cpu / wall;
    state.counters["wall_s"] = wall / double(state.iterations());
    state.SetLabel(which == 0 ? "in-process" : which == 1 ? "vxnsim" : "pyserial");
}

void Program(benchmark::State& state) { Command(state, "PROGRAM"); }
void Read(benchmark::State& state) { Command(state, "READ"); }

// PROGRAM first: it gives the pagers behind each line their contents.
BENCHMARK(Program)->DenseRange(0, 2)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
// DenseRange passes 0, 1 and 2 to Line, one benchmark for each kind of line.
BENCHMARK(Read)->DenseRange(0, 2)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
