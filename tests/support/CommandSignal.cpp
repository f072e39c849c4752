/*
 * Blocks in poll until a command writes a line to a named pipe or a process ends, so a test needs
 * no sleeps.
 */
#include "tests/support/CommandSignal.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

CommandSignal::CommandSignal(std::string path) : path_(std::move(path))
{
    if (mkfifo(path_.c_str(), 0600) != 0)
        return;
    // The read end has to come first: a non-blocking open for writing fails with ENXIO while
    // nobody has the pipe open for reading.
    reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}

CommandSignal::~CommandSignal()
{
    if (reader_ >= 0)
        close(reader_);
    if (writer_ >= 0)
        close(writer_);
    unlink(path_.c_str());
}

std::string CommandSignal::NextLine(int timeoutMs)
{
    for (;;) {
        size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            // Text after the line feed stays for the next call: if one read brings "A\nB\n", this
            // call returns A and the next returns B without polling.
            pending_.erase(0, end + 1);
            return line;
        }
        pollfd input{reader_, POLLIN, 0};
        int ready = poll(&input, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        char buffer[256];
        ssize_t got = read(reader_, buffer, sizeof buffer);
        if (got <= 0)
            return {};
        pending_.append(buffer, size_t(got));
    }
}

bool ProcessEnds(pid_t pid, int timeoutMs)
{
    int process = int(syscall(SYS_pidfd_open, pid, 0));
    if (process < 0)
        return errno == ESRCH;
    // A pidfd turns readable when its process terminates, so the process need not be a child of
    // the test.
    pollfd ended{process, POLLIN, 0};
    int ready;
    while ((ready = poll(&ended, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    close(process);
    return ready == 1;
}
