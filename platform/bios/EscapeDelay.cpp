/*
 * Builds the one-line start-up notice about a multiplexer's escape delay. The environment picks
 * the source: with TMUX set the tmux client is run and its output read through a pipe, otherwise
 * with STY set the screenrc files are read. Either way the result is a number of milliseconds or
 * kUnknown, which Notice turns into text or an empty string. Nothing is cached, so each call asks
 * again.
 */
#include "platform/bios/EscapeDelay.h"

#include "platform/bios/Display.h"
#include "platform/bios/KeyDecoder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bios {
namespace {

// Negative, so it falls below the threshold in Notice and an unknown delay gives no notice.
constexpr int kUnknown = -1;
constexpr int kAnswerWaitMs = 2000; // for the tmux server's answer
constexpr int kScreenDefaultMapTimeoutMs = 300;

int Number(const std::string& text)
{
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // Text after the digits is accepted, so tmux's "500\n" gives 500; text with no leading number
    // gives kUnknown.
    return end != text.c_str() && value >= 0 && value < 100000 ? int(value) : kUnknown;
}

// What `tmux show -sv escape-time` prints: tmux finds its server through
// $TMUX. kUnknown when it cannot say within kAnswerWaitMs.
int TmuxEscapeTime()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return kUnknown;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("tmux"), const_cast<char*>("show"), const_cast<char*>("-sv"),
                    const_cast<char*>("escape-time"), nullptr};
    pid_t child = -1;
    bool started = posix_spawnp(&child, "tmux", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, or the pipe would never report end of
    // file after tmux exits.
    close(ends[1]);
    std::string answer;
    char buffer[64];
    for (bool done = !started; !done;) {
        pollfd output{ends[0], POLLIN, 0};
        int ready = poll(&output, 1, kAnswerWaitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        ssize_t got = ready > 0 ? read(ends[0], buffer, sizeof buffer) : -1;
        // Output past the limit is still read but dropped, so the child cannot block on a full
        // pipe.
        if (got > 0 && answer.size() < 64)
            answer.append(buffer, size_t(got));
        done = got <= 0;
        if (ready == 0)
            kill(child, SIGKILL);
    }
    close(ends[0]);
    int status = 0;
    // Reaps the child; one killed on timeout has not exited normally, so its partial answer is
    // discarded. Without a started child, waitpid is skipped, as pid -1 would wait for any child.
    if (started && (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        return kUnknown;
    return started ? Number(answer) : kUnknown;
}

// The last maptimeout of a screenrc file, or kUnknown.
int MapTimeoutIn(const std::string& path)
{
    std::ifstream file(path);
    int found = kUnknown;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string command, value;
        if (words >> command >> value && command == "maptimeout" && Number(value) != kUnknown)
            found = Number(value);
    }
    return found;
}

std::string Setting(const char* name, const std::string& otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? value : otherwise;
}

// screen reads the system's screenrc, then the user's; the last maptimeout
// set wins.
int ScreenMapTimeout()
{
    int timeout = kScreenDefaultMapTimeoutMs;
    for (const std::string& path :
         {Setting("SYSSCREENRC", "/etc/screenrc"), Setting("SCREENRC", Setting("HOME", "") + "/.screenrc")})
        if (int set = MapTimeoutIn(path); set != kUnknown)
            timeout = set;
    return timeout;
}

std::string Notice(int delayMs, const char* setting)
{
    // A delay of 50 ms gives no notice, 51 ms does.
    if (delayMs <= kSequenceRestWaitMs)
        return "";
    return "Esc and a key within " + std::to_string(delayMs) + " ms are Alt with the key (" + setting + ")";
}

} // namespace

namespace test {

std::string EscapeDelayNoticeOnAnyDisplay()
{
    if (!Setting("TMUX", "").empty())
        return Notice(TmuxEscapeTime(), "tmux: set -s escape-time 10");
    if (!Setting("STY", "").empty())
        return Notice(ScreenMapTimeout(), "screen: maptimeout 10");
    return "";
}

} // namespace test

// Asking OnTerminal decides the display if nothing has yet, so any choice of headless or plain
// output must come before this call.
std::string EscapeDelayNotice() { return display::OnTerminal() ? test::EscapeDelayNoticeOnAnyDisplay() : ""; }

} // namespace bios
