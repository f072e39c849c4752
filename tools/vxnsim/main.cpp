// vxnsim --rfc2217 127.0.0.1:PORT [OPTION...]: serves the simulated optical
// interface and pager over RFC 2217 on loopback until it is stopped. PORT 0
// picks a free port; the port served is printed on the first line.
#include "platform/host/LoopbackSocket.h"
#include "tools/vxnsim/Rfc2217Server.h"
#include "tools/vxnsim/SimulatedPager.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vxnsim --rfc2217 127.0.0.1:PORT [OPTION...]\n"
                         "options as for VXN_COMn=sim:OPTIONS, e.g. config=PAGER.BIN prompts=PROMPTS.BIN badsum=3\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || std::strcmp(argv[1], "--rfc2217") != 0)
        return Usage();
    std::string options;
    for (int i = 3; i < argc; ++i)
        options += std::string(i > 3 ? "," : "") + argv[i];
    std::string error;
    auto pager = vxnsim::SimulatedPager::Create(options, &error);
    if (!pager) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    host::LoopbackListener listener;
    if (!listener.Listen(argv[2], &error)) {
        std::fprintf(stderr, "vxnsim: %s\n", error.c_str());
        return 2;
    }
    std::printf("vxnsim: serving 127.0.0.1:%d\n", listener.Port());
    std::fflush(stdout);
    for (;;) {
        int connection = listener.Accept();
        if (connection >= 0)
            vxnsim::ServeRfc2217(connection, *pager);
    }
}
