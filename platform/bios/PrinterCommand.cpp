#include "platform/bios/PrinterCommand.h"

#include "platform/host/Clock.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace bios {
namespace {

constexpr size_t kReasonLineMax = 70;

// A process file descriptor that polls readable when the process ends; -1
// where the kernel has none (the end of output is then awaited instead).
int OpenProcess(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }

// One read of the command's output into command; false at its end or on an error.
template <typename Keep>
bool ReadOutput(int fd, const Keep& keep)
{
    char buffer[512];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0)
        keep(buffer, size_t(got));
    return got > 0 || (got < 0 && errno == EINTR);
}

// The last line of text that has something in it, as the screen can show
// it: printable ASCII kept, a tab as a blank, other bytes as '?', cut to max.
std::string LastLine(const std::string& text, size_t max)
{
    size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos)
        return {};
    size_t start = text.find_last_of("\r\n", end);
    start = start == std::string::npos ? 0 : start + 1;
    std::string line;
    for (size_t i = start; i <= end && line.size() < max; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        line += c == '\t' ? ' ' : c >= 0x20 && c < 0x7f ? char(c) : '?';
    }
    return line;
}

std::string HowItEnded(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
    if (WIFSIGNALED(waitStatus)) {
        int signal = WTERMSIG(waitStatus);
        return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "ended with status " + std::to_string(waitStatus);
}

} // namespace

std::shared_ptr<PrinterCommand> PrinterCommand::Start(const std::string& line)
{
    std::signal(SIGPIPE, SIG_IGN); // a command that stops reading is seen by its exit, not the end of us
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0)
        return nullptr;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0); // its own group: Stop reaches what it starts
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string shell = "sh", option = "-c", commandLine = line;
    char* arguments[] = {shell.data(), option.data(), commandLine.data(), nullptr};
    pid_t pid = -1;
    int error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(input[0]);
    close(output[1]);
    if (error != 0) {
        close(input[1]);
        close(output[0]);
        errno = error;
        return nullptr;
    }
    std::shared_ptr<PrinterCommand> command(new PrinterCommand);
    command->pid_ = pid;
    command->input_ = input[1];
    std::thread(Watch, command, output[0]).detach();
    return command;
}

PrinterCommand::~PrinterCommand() { CloseInput(); }

// Keeps the output until the command ends (or, where the kernel cannot tell
// the end of a process, until the output ends), then reaps it.
void PrinterCommand::Watch(std::shared_ptr<PrinterCommand> command, int output)
{
    auto keep = [&command](const char* bytes, size_t length) { command->Keep(bytes, length); };
    int process = OpenProcess(command->pid_);
    bool outputOpen = true, exited = false;
    while (outputOpen && !exited) {
        pollfd watched[] = {{output, POLLIN, 0}, {process, POLLIN, 0}};
        if (poll(watched, process >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[0].revents)
            outputOpen = ReadOutput(output, keep);
        exited = process >= 0 && watched[1].revents;
    }
    if (exited) { // what it wrote last; a process it left behind may hold the pipe open
        fcntl(output, F_SETFL, fcntl(output, F_GETFL) | O_NONBLOCK);
        while (ReadOutput(output, keep)) {
        }
    }
    close(output);
    if (process >= 0)
        close(process);
    int waitStatus = 0;
    while (waitpid(command->pid_, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    command->MarkEnded(waitStatus);
}

void PrinterCommand::Keep(const char* bytes, size_t length)
{
    std::lock_guard<std::mutex> lock(mutex_);
    output_.append(bytes, length);
    if (output_.size() <= kOutputKept)
        return;
    size_t cut = output_.size() - kOutputKept;
    size_t lineStart = output_.find('\n', cut);
    output_.erase(0, lineStart == std::string::npos ? cut : lineStart + 1);
}

void PrinterCommand::MarkEnded(int waitStatus)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        waitStatus_ = waitStatus;
    }
    host::Notify();
}

bool PrinterCommand::Write(const char* bytes, size_t length)
{
    while (length && !inputBroken_) {
        ssize_t written = write(input_, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EPIPE) {
            inputBroken_ = true;
            break;
        }
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes += written;
        length -= size_t(written);
    }
    return true;
}

void PrinterCommand::CloseInput()
{
    if (input_ >= 0)
        close(input_);
    input_ = -1;
}

void PrinterCommand::Stop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ended_)
        kill(-pid_, SIGTERM);
}

bool PrinterCommand::Ended()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

bool PrinterCommand::WaitForEnd(const std::function<bool()>& ready, uint64_t deadlineMs)
{
    host::WaitUntil([this, &ready] { return Ended() || ready(); }, deadlineMs);
    return Ended();
}

bool PrinterCommand::Succeeded()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_ && WIFEXITED(waitStatus_) && WEXITSTATUS(waitStatus_) == 0;
}

std::string PrinterCommand::FailureReason()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::string how = HowItEnded(waitStatus_);
    std::string line = LastLine(output_, kReasonLineMax);
    return line.empty() ? how : line + " (" + how + ")";
}

} // namespace bios
