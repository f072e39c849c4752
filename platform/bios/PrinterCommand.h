// The command a print job is piped into: started with the job's first
// character through the shell, in a process group of its own, its standard
// output and standard error kept (the last lines, bounded) and never shown,
// its end waited for on a thread of its own so that nobody spins on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace bios {

class PrinterCommand {
public:
    // Starts line through /bin/sh -c; nullptr when it cannot be started.
    static std::shared_ptr<PrinterCommand> Start(const std::string& line);
    ~PrinterCommand();
    PrinterCommand(const PrinterCommand&) = delete;
    PrinterCommand& operator=(const PrinterCommand&) = delete;

    // Writes to the command's input: false when it failed for another reason
    // than a command that stopped reading (a broken pipe), errno telling why.
    // Once the pipe broke, what is written is dropped.
    bool Write(const char* bytes, size_t length);
    // The end of its input: the command sees the end of the print.
    void CloseInput();
    // Stops the command and whatever it started (SIGTERM to its process group).
    void Stop();

    // True once the command has ended (its exit status is known).
    bool Ended();
    // Blocks until the command has ended or ready() is true, or the clock
    // reaches deadlineMs (host::WaitUntil: ready() must be safe from any
    // thread and must not wait). True when it has ended.
    bool WaitForEnd(const std::function<bool()>& ready, uint64_t deadlineMs);
    // After the end: true when the command took its whole input and exited 0.
    bool Succeeded();
    // After the end: why it failed, in one line: its last line of output and
    // how it ended ("lp: Error - No default destination. (exit status 1)").
    std::string FailureReason();

    // The most of its output kept: the last bytes, whole lines where they fit.
    static constexpr size_t kOutputKept = 1024;

private:
    PrinterCommand() = default;
    static void Watch(std::shared_ptr<PrinterCommand> command, int output);
    void Keep(const char* bytes, size_t length);
    void MarkEnded(int waitStatus);

    pid_t pid_ = -1;
    int input_ = -1;
    bool inputBroken_ = false; // the command stopped reading before the end
    std::mutex mutex_;
    bool ended_ = false;
    int waitStatus_ = 0;
    std::string output_; // the last kOutputKept bytes of its output
};

} // namespace bios
