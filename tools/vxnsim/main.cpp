// vxnsim --rfc2217 127.0.0.1:PORT [--idle SECONDS] [OPTION...]: serves the
// simulated optical interface and pager over RFC 2217 on loopback until it is
// stopped. PORT 0 picks a free port; the port served is printed on the first
// line. One client is served at a time: another is told the simulator is busy
// and closed; a client that sends nothing for the idle limit (60 s unless
// given) is dropped. Each connection and its end is logged on standard error
// with the client's address.
#include "platform/host/LoopbackSocket.h"
#include "tools/vxnsim/Rfc2217Server.h"
#include "tools/vxnsim/SimOptions.h"
#include "tools/vxnsim/SimulatedPager.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr int kDefaultIdleSeconds = 60;

constexpr const char* kVersion = "vxnsim (vxn48) " VXN_VERSION;

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

void Usage(std::FILE* out)
{
    std::fprintf(out, "usage: vxnsim --rfc2217 127.0.0.1:PORT [--idle SECONDS] [OPTION...]\n"
                      "       vxnsim --help | -h | --version\n"
                      "Serves the simulated optical interface and pager over RFC 2217 on loopback,\n"
                      "one client at a time (PORT 0 picks a free port; --idle drops a silent client\n"
                      "after SECONDS, 60 unless given). The options are those of VXN_COMn=sim:OPTIONS,\n"
                      "one argument each, e.g. config=PAGER.BIN prompts=PROMPTS.BIN badsum=3:\n");
    vxnsim::PrintSimOptions(out);
    std::fprintf(out, "Exit status: 1 when it cannot serve (an image that cannot be read or written,\n"
                      "an address that cannot be listened on), 2 for a usage error.\n");
}

// One line naming the argument that is wrong, and where the usage is.
int UsageError(const std::string& message)
{
    std::fprintf(stderr, "vxnsim: %s (vxnsim --help shows the usage)\n", message.c_str());
    return kUsageError;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return Usage(stdout), 0;
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0)
        return std::printf("%s\n", kVersion), 0;
    if (argc < 2)
        return UsageError("--rfc2217 127.0.0.1:PORT is needed");
    if (std::strcmp(argv[1], "--rfc2217") != 0)
        return UsageError(std::string(argv[1]) + ": not an option of vxnsim here (the first is --rfc2217)");
    if (argc < 3)
        return UsageError("--rfc2217 takes 127.0.0.1:PORT");
    std::string error;
    int port = 0;
    if (!host::ParseLoopbackAddress(argv[2], &port, &error))
        return UsageError(std::string("--rfc2217 ") + argv[2] + ": " + error);
    int first = 3;
    int idleSeconds = kDefaultIdleSeconds;
    if (argc > 3 && std::strcmp(argv[3], "--idle") == 0) {
        if (argc == 4)
            return UsageError("--idle takes SECONDS");
        char* end = nullptr;
        long seconds = std::strtol(argv[4], &end, 10);
        if (*argv[4] == '\0' || *end != '\0' || seconds < 1 || seconds > 86400)
            return UsageError(std::string("--idle ") + argv[4] + ": not a number of seconds from 1 to 86400");
        idleSeconds = int(seconds);
        first = 5;
    }
    std::string options;
    for (int i = first; i < argc; ++i) {
        if (argv[i][0] == '-')
            return UsageError(std::string(argv[i]) + ": not an option of vxnsim");
        options += std::string(i > first ? "," : "") + argv[i];
    }
    vxnsim::SimOptions parsed;
    if (!vxnsim::ParseSimOptions(options, &parsed, &error))
        return UsageError(error.substr(error.rfind("vxnsim: ", 0) == 0 ? 8 : 0));
    auto pager = vxnsim::SimulatedPager::Create(options, &error);
    if (!pager) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kFailure;
    }
    host::LoopbackListener listener;
    if (!listener.Listen(argv[2], &error)) {
        std::fprintf(stderr, "vxnsim: %s\n", error.c_str());
        return kFailure;
    }
    std::printf("vxnsim: serving 127.0.0.1:%d\n", listener.Port());
    std::fflush(stdout);
    std::atomic<bool> serving{false};
    for (;;) {
        int connection = listener.Accept();
        if (connection < 0)
            continue;
        const std::string peer = host::PeerName(connection);
        if (serving.exchange(true)) {
            std::fprintf(stderr, "vxnsim: %s refused, busy with another client\n", peer.c_str());
            vxnsim::RefuseBusy(connection);
            continue;
        }
        std::fprintf(stderr, "vxnsim: %s connected\n", peer.c_str());
        std::thread([&serving, &pager, connection, idleSeconds, peer] {
            vxnsim::ServeRfc2217(connection, *pager, idleSeconds * 1000);
            std::fprintf(stderr, "vxnsim: %s disconnected\n", peer.c_str());
            serving = false; // before the close: a client that sees it may connect at once
            host::CloseSocket(connection);
        }).detach();
    }
}
