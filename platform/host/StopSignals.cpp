// One word of state, changed by the main line and by the handler (which may
// run on any thread): 0 no hold, kHolding a hold without a request, and
// kHolding + signal a hold that keeps a request. Holds do not nest.
#include "platform/host/StopSignals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace host {
namespace {

constexpr int kHolding = 1000;
constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGINT};

std::atomic<int> holdState{0};
std::atomic<unsigned> holdBound{0};
std::atomic<void (*)()> restoreStep{nullptr};
std::atomic<bool> restored{false};
std::atomic<bool> installed{false};

// Ends the program by the signal, as its default action would.
[[noreturn]] void EndBy(int signal)
{
    if (!restored.exchange(true)) {
        if (auto restore = restoreStep.load())
            restore();
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
    _exit(128 + signal); // not reached: the default action of these signals ends the process
}

void OnStopSignal(int signal)
{
    if (!KeepStopRequest(signal))
        EndBy(signal);
}

// The bound of a hold that keeps a request has passed.
void OnHoldBound(int)
{
    int state = holdState.load();
    if (state > kHolding)
        EndBy(state - kHolding);
}

void Install(int signal, void (*handler)(int))
{
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int stop : kStopSignals)
        sigaddset(&action.sa_mask, stop);
    sigaction(signal, &action, nullptr);
}

} // namespace

bool KeepStopRequest(int signal)
{
    int state = holdState.load();
    for (;;) {
        if (state == 0)
            return false;
        if (state != kHolding)
            return true; // a request is kept already
        if (holdState.compare_exchange_weak(state, kHolding + signal)) {
            alarm(holdBound.load());
            return true;
        }
    }
}

void InstallStopSignals()
{
    if (installed.exchange(true))
        return;
    for (int signal : kStopSignals)
        Install(signal, OnStopSignal);
    Install(SIGALRM, OnHoldBound);
}

void SetSignalRestore(void (*restore)()) { restoreStep = restore; }

StopSignalHold::StopSignalHold(unsigned boundSeconds)
{
    holdBound = boundSeconds > 0 ? boundSeconds : 1;
    holdState = kHolding;
}

// A hold left without End() still ends the program for its request.
StopSignalHold::~StopSignalHold()
{
    if (const int signal = End())
        EndBy(signal);
}

int StopSignalHold::End()
{
    if (ended_)
        return 0;
    ended_ = true;
    const int state = holdState.exchange(0);
    alarm(0);
    return state > kHolding ? state - kHolding : 0;
}

} // namespace host
