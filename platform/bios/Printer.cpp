#include "platform/bios/Printer.h"

#include "platform/bios/Cp437.h"
#include "platform/bios/Keyboard.h"
#include "platform/bios/PrinterCommand.h"
#include "platform/host/Clock.h"
#include "platform/host/ProgramExit.h"
#include "platform/host/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace bios {
namespace {

constexpr unsigned kReady = kPrinterNotBusy | kPrinterSelected;

// The print job: a file or device appended to, or a command piped into.
struct PrintJob {
    std::mutex mutex;
    std::string target; // VXN_LPT1 the job was opened for
    int fd = -1;
    std::shared_ptr<PrinterCommand> command; // the open job's command
    std::shared_ptr<PrinterCommand> ended;   // the last ended job's command, until the next job
    bool raw = false;                        // the bytes as printed, not as text
    unsigned failure = 0;                    // status of the last failed operation, 0 when none
    std::string reason;                      // why, when the host said
    unsigned testStatus = 0;                 // set by the test hook, until testUntilMs
    uint64_t testUntilMs = 0;
    bool exitHandlerRegistered = false;
};

PrintJob& Job()
{
    static PrintJob* job = new PrintJob;
    return *job;
}

bool IsCommand(const std::string& target) { return !target.empty() && target[0] == '|'; }

// The setting that asks for the bytes as printed from a command or file too.
bool RawWanted() { return host::HasSetting("VXN_LPT1_RAW"); }

// A printed byte as text, for a command or a file: the character the screen
// shows for it in UTF-8, the line and page controls (Tab, LF, FF, CR) as they
// are, and NUL not at all. Returns the length put into out (room for 3).
size_t AsText(uint8_t byte, char* out)
{
    if (byte == 0)
        return 0;
    if (byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r') {
        out[0] = char(byte);
        return 1;
    }
    return size_t(AppendUtf8(Cp437ToUnicode(byte), out));
}

unsigned StatusForError(int error)
{
    // A file that cannot grow (a full disk, a quota, a file size limit) is paper that ran out.
    bool full = error == ENOSPC || error == EDQUOT || error == EFBIG;
    return full ? kPrinterOutOfPaper | kPrinterSelected | kPrinterIoError : kPrinterSelected | kPrinterIoError;
}

// Records a failed operation on the job's target and the host's reason.
unsigned FailLocked(PrintJob& job, unsigned status, int error)
{
    job.failure = status;
    job.reason = job.target + ": " + std::strerror(error);
    return status;
}

// The end of a job: a file is closed, a command sees the end of its input
// and runs on to its own end.
void EndJobLocked(PrintJob& job)
{
    if (job.command) {
        job.command->CloseInput();
        job.ended = std::move(job.command);
    }
    if (job.fd >= 0) {
        if (close(job.fd) != 0 && errno != EINTR && !job.failure)
            FailLocked(job, StatusForError(errno), errno);
        job.fd = -1;
    }
}

// Initialise: the job ends and the next starts afresh.
void StartAfreshLocked(PrintJob& job)
{
    EndJobLocked(job);
    job.ended.reset();
    job.failure = 0;
    job.reason.clear();
}

void EndJobAtExit()
{
    PrintJob& job = Job();
    std::lock_guard<std::mutex> lock(job.mutex);
    EndJobLocked(job);
    job.exitHandlerRegistered = false;
}

// An open job ends at program exit.
void EndAtExitLocked(PrintJob& job)
{
    if (job.exitHandlerRegistered)
        return;
    job.exitHandlerRegistered = true;
    host::atexit(EndJobAtExit);
}

// A file is created by the first character printed to it.
bool OpenFileLocked(PrintJob& job, bool create)
{
    if (job.fd >= 0)
        return true;
    int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0);
    job.fd = open(job.target.c_str(), flags, 0666);
    if (job.fd < 0)
        return false;
    EndAtExitLocked(job);
    fcntl(job.fd, F_SETFL, fcntl(job.fd, F_GETFL) & ~O_NONBLOCK);
    struct stat opened {};
    job.raw = RawWanted() || (fstat(job.fd, &opened) == 0 && S_ISCHR(opened.st_mode)); // a printer device
    return true;
}

// A file or device that can be opened is ready; so is a file not there yet in
// a directory that it can be created in.
bool FileReadyLocked(PrintJob& job)
{
    if (OpenFileLocked(job, false))
        return true;
    if (errno != ENOENT)
        return false;
    size_t slash = job.target.rfind('/');
    std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : job.target.substr(0, slash);
    return access(directory.c_str(), W_OK | X_OK) == 0;
}

// A command starts with the first character of a job.
bool StartCommandLocked(PrintJob& job)
{
    if (job.command)
        return true;
    job.ended.reset();
    job.command = PrinterCommand::Start(job.target.substr(1));
    if (!job.command)
        return false;
    EndAtExitLocked(job);
    job.raw = RawWanted();
    return true;
}

// Follows VXN_LPT1; a changed setting ends the job of the old one.
void UseTargetLocked(PrintJob& job, const std::string& target)
{
    if (target == job.target)
        return;
    StartAfreshLocked(job);
    job.target = target;
    job.testUntilMs = 0;
}

unsigned StatusLocked(PrintJob& job)
{
    if (job.failure)
        return job.failure;
    if (IsCommand(job.target))
        return job.target.size() > 1 ? kReady : kPrinterIoError;
    if (FileReadyLocked(job))
        return kReady;
    job.reason = job.target + ": " + std::strerror(errno); // offline, and why
    return kPrinterIoError;
}

// Sends the bytes of one printed character to the open job.
unsigned SendLocked(PrintJob& job, const char* bytes, size_t length)
{
    if (job.command)
        return job.command->Write(bytes, length) ? kReady : FailLocked(job, StatusForError(errno), errno);
    while (length) {
        ssize_t written = write(job.fd, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            int error = written < 0 ? errno : EIO;
            return FailLocked(job, StatusForError(error), error);
        }
        bytes += written;
        length -= size_t(written);
    }
    return kReady;
}

unsigned PrintLocked(PrintJob& job, uint8_t byte)
{
    if (IsCommand(job.target)) {
        if (job.target.size() < 2)
            return job.failure = kPrinterIoError;
        if (!StartCommandLocked(job))
            return FailLocked(job, kPrinterIoError, errno);
    } else if (!OpenFileLocked(job, true)) {
        return kPrinterIoError;
    }
    char bytes[3] = {char(byte)};
    size_t length = job.raw ? 1 : AsText(byte, bytes);
    return SendLocked(job, bytes, length);
}

// The job of printer 0 for the current setting, locked; nullptr (and the
// status to answer in *status) when there is no such printer or the test
// hook answers for it.
PrintJob* LockedJob(unsigned port, std::unique_lock<std::mutex>& lock, unsigned* status)
{
    std::string target = host::Setting("VXN_LPT1");
    if (port != 0 || target.empty()) {
        *status = kPrinterTimeOut;
        return nullptr;
    }
    PrintJob& job = Job();
    lock = std::unique_lock<std::mutex>(job.mutex);
    UseTargetLocked(job, target);
    if (host::NowMs() < job.testUntilMs) {
        *status = job.testStatus;
        return nullptr;
    }
    return &job;
}

} // namespace

unsigned _bios_printer(unsigned cmd, unsigned port, unsigned data)
{
    std::unique_lock<std::mutex> lock;
    unsigned status = 0;
    PrintJob* job = LockedJob(port, lock, &status);
    if (!job)
        return status;
    switch (cmd) {
    case _PRINTER_WRITE: return PrintLocked(*job, uint8_t(data));
    case _PRINTER_INIT: StartAfreshLocked(*job); return StatusLocked(*job);
    case _PRINTER_STATUS: return StatusLocked(*job);
    default: return kPrinterTimeOut;
    }
}

unsigned EndPrintJob(unsigned port, uint64_t deadlineMs)
{
    std::shared_ptr<PrinterCommand> command;
    {
        std::unique_lock<std::mutex> lock;
        unsigned status = 0;
        PrintJob* job = LockedJob(port, lock, &status);
        if (!job)
            return status;
        EndJobLocked(*job);
        if (job->failure)
            return job->failure;
        command = job->ended;
    }
    if (!command)
        return kReady;
    if (!command->WaitForEnd(KeyWaiting, deadlineMs))
        return kPrinterSelected; // busy
    return command->Succeeded() ? kReady : kPrinterSelected | kPrinterIoError;
}

void CancelPrintJob(unsigned port)
{
    std::unique_lock<std::mutex> lock;
    unsigned status = 0;
    PrintJob* job = LockedJob(port, lock, &status);
    if (!job)
        return;
    EndJobLocked(*job);
    if (job->ended)
        job->ended->Stop();
    job->ended.reset();
}

std::string PrintJobReason()
{
    PrintJob& job = Job();
    std::lock_guard<std::mutex> lock(job.mutex);
    if (!job.reason.empty())
        return job.reason;
    if (job.ended && job.ended->Ended() && !job.ended->Succeeded())
        return job.ended->FailureReason();
    return {};
}

namespace test {

void SetPrinterStatus(unsigned status, uint64_t untilMs)
{
    PrintJob& job = Job();
    std::lock_guard<std::mutex> lock(job.mutex);
    UseTargetLocked(job, host::Setting("VXN_LPT1"));
    job.testStatus = status;
    job.testUntilMs = untilMs;
}

void ClearPrinterStatus()
{
    PrintJob& job = Job();
    std::lock_guard<std::mutex> lock(job.mutex);
    job.testUntilMs = 0;
}

} // namespace test
} // namespace bios
