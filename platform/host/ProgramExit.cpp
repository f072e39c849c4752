/*
 * Keeps a list of exit handlers and one last step, and runs them before the process ends or, under
 * interception, before ProgramExited is thrown. The exiting flag makes an exit called from a
 * handler skip straight to that end.
 */
#include "platform/host/ProgramExit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace host {
namespace {

std::mutex exitLock;
std::vector<void (*)()> exitHandlers;
std::atomic<bool> interceptExit{false};
std::atomic<bool> exiting{false};
std::atomic<void (*)()> lastExitStep{nullptr};

// The handlers run once, last registered first; a handler that exits again
// ends the program without running the rest twice.
void RunExitHandlers()
{
    for (;;) {
        void (*handler)();
        {
            // The lock covers only the removal, so a handler may itself call atexit; what it adds
            // runs next.
            std::lock_guard guard(exitLock);
            if (exitHandlers.empty())
                return;
            handler = exitHandlers.back();
            exitHandlers.pop_back();
        }
        handler();
    }
}

} // namespace

void atexit(void (*handler)())
{
    if (!handler)
        return;
    std::lock_guard guard(exitLock);
    exitHandlers.push_back(handler);
}

void SetLastExitStep(void (*step)()) { lastExitStep = step; }

void exit(int status)
{
    if (!exiting.exchange(true)) {
        // Clears the flag even when a handler throws, so a later intercepted exit runs its
        // handlers again.
        struct Done {
            ~Done() { exiting = false; }
        } done;
        RunExitHandlers();
        if (auto step = lastExitStep.load())
            step();
    }
    if (interceptExit)
        throw test::ProgramExited{status};
    // _Exit skips the C library's own exit work, so buffered output must be flushed here.
    std::fflush(nullptr);
    std::_Exit(status);
}

namespace test {

void InterceptExit(bool on) { interceptExit = on; }

} // namespace test
} // namespace host
