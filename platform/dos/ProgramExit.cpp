#include "platform/dos/ProgramExit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/dos/Stream.h"

namespace dos {
namespace {

std::mutex exitLock;
std::vector<void (*)()> exitHandlers;
std::atomic<bool> interceptExit{false};
std::atomic<bool> exiting{false};

// The handlers run once, last registered first; a handler that exits again
// ends the program without running the rest twice.
void RunExitHandlers() {
    for (;;) {
        void (*handler)();
        {
            std::lock_guard guard(exitLock);
            if (exitHandlers.empty()) return;
            handler = exitHandlers.back();
            exitHandlers.pop_back();
        }
        handler();
    }
}

} // namespace

void atexit(void (*handler)()) {
    if (!handler) return;
    std::lock_guard guard(exitLock);
    exitHandlers.push_back(handler);
}

void exit(int status) {
    if (!exiting.exchange(true)) {
        struct Done {
            ~Done() { exiting = false; }
        } done;
        RunExitHandlers();
        CloseAllStreams();
    }
    if (interceptExit) throw test::ProgramExited{status};
    std::fflush(nullptr);
    std::_Exit(status);
}

namespace test {

void InterceptExit(bool on) {
    interceptExit = on;
}

} // namespace test
} // namespace dos
