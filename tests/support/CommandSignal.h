// Waiting, without sleeps, on commands a test starts: a named pipe that a
// command writes a line to when it reaches a point, and the end of a process.
#pragma once

#include <string>
#include <sys/types.h>

class CommandSignal {
public:
    // A named pipe at path, open for reading.
    explicit CommandSignal(std::string path);
    ~CommandSignal();
    CommandSignal(const CommandSignal&) = delete;
    CommandSignal& operator=(const CommandSignal&) = delete;

    // For the command: `echo WORD > PATH`.
    const std::string& Path() const { return path_; }
    // The next line written, without its line feed; "" when none came within timeoutMs.
    std::string NextLine(int timeoutMs = 10000);

private:
    std::string path_;
    std::string pending_;
    int reader_ = -1;
    int writer_ = -1; // ours: the pipe never reads as hung up between commands
};

// True when process pid has ended (or never was) within timeoutMs.
bool ProcessEnds(pid_t pid, int timeoutMs = 10000);
