/*
 * Wraps the DOS file calls so that an operation hit by a critical error, such as a drive that is
 * not ready, can be repeated when the user asks for it. CriticalErrorHandler notes the error code
 * and lets the DOS call fail; the wrapper sees the failed result and asks RetRoutineErrorCode
 * whether to give up. That function consumes the code, so it must run once per failure, before
 * another call can record a new one. Failures without a critical error, end of file among them, go
 * straight back to the caller.
 */
#include "core/FileAccess.h"

#include <cstring>

#include "core/MessageNumbers.h"
#include "core/MessageTexts.h"
#include "core/Reporting.h"
#include "core/Station.h"
#include "platform/dos/CriticalError.h"

// Where the latest wrapped read began, so that a retry can go back there; the next read overwrites
// it.
long FilePosition;

namespace {

// Runs op until it succeeds or the retry decision gives up; prepare runs
// before every retry. Returns the last result.
template <class Op, class Failed, class Prepare>
auto Guarded(Op op, Failed failed, Prepare prepare)
{
    // The retry decision is consulted for failed results alone, and a nonzero answer ends the loop
    // with the failed result. There is no limit on retries: the loop lasts as long as the user
    // keeps choosing them.
    for (;;) {
        auto result = op();
        if (!failed(result) || RetRoutineErrorCode())
            return result;
        prepare();
    }
}

void Nothing() {}

// Updated on failures alone: a successful operation leaves the earlier value standing.
bool gaveUpOnCriticalError = false;

struct CriticalErrorMessage {
    int code;
    int message;
};
// Several codes share one message. A code missing from this table, such as 5, is given up without
// a question.
constexpr CriticalErrorMessage CriticalErrorMessages[] = {
    {0, MSG_DISK_WRITE_PROTECTED}, {2, MSG_DRIVE_NOT_READY},   {6, MSG_DRIVE_NOT_READY},
    {8, MSG_DRIVE_NOT_READY},      {12, MSG_DRIVE_NOT_READY},  {4, MSG_DISK_DATA_ERROR},
    {7, MSG_UNKNOWN_DISK_TYPE},    {10, MSG_DISK_WRITE_FAULT}, {11, MSG_DISK_READ_FAULT},
};

} // namespace

// Returns nonzero to give up and 0 to try again. With code 2 in interactive mode, the
// drive-not-ready warning is shown: answer 1 returns 0 and the operation runs again, while another
// answer returns 1.
int RetRoutineErrorCode()
{
    int code = CriticalErrorValue;
    // Resetting to -1 keeps a later ordinary failure from being taken for this critical error.
    // Zero cannot mean "none", because it is the write-protect code.
    CriticalErrorValue = -1;
    gaveUpOnCriticalError = code != -1;
    // Command mode never asks, so a critical error there counts as given up at once.
    if (code == -1 || OperatingMode == COMMAND_MODE)
        return 1;
    for (const auto& entry : CriticalErrorMessages) {
        if (entry.code != code)
            continue;
        // Before the database is loaded no question can be asked: give up
        // with the warning recorded, not a missing-message code.
        if (!ConfigurableText) {
            RecordExitCode(SUCCESSFUL_BUT_WARNINGS_ISSUED);
            return 1;
        }
        const int retry = ReportWarning(entry.message, 1) == 1;
        gaveUpOnCriticalError = !retry;
        return retry ? 0 : 1;
    }
    return 1;
}

// Ask this right after a wrapper has failed, since the answer describes the last failure handled.
bool GaveUpOnCriticalError() { return gaveUpOnCriticalError; }

dos::FILE* fopenAlias(const char* path, const char* mode)
{
    dos::FILE* stream = Guarded([&] { return dos::fopen(path, mode); }, [](dos::FILE* s) { return s == nullptr; },
                                Nothing);
    // Without a buffer, written data goes out during the write call, so a disk error shows up
    // there, where it can be retried. Modes without a 'w', such as "r+b", keep the default
    // buffering.
    if (stream && std::strchr(mode, 'w'))
        dos::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

dos::FILE* fsopenAlias(const char* path, const char* mode, int shflag)
{
    dos::FILE* stream = Guarded([&] { return dos::_fsopen(path, mode, shflag); },
                                [](dos::FILE* s) { return s == nullptr; }, Nothing);
    if (stream && std::strchr(mode, 'w'))
        dos::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

int fcloseAlias(dos::FILE* stream)
{
    return Guarded([&] { return dos::fclose(stream); }, [](int r) { return r != 0; }, Nothing);
}

size_t freadAlias(void* buffer, size_t size, size_t count, dos::FILE* stream)
{
    FilePosition = dos::ftell(stream);
    bool binary = dos::IsBinary(stream);
    return Guarded([&] { return dos::fread(buffer, size, count, stream); },
                   [&](size_t n) { return binary && n < count; },
                   [&] {
                       // A retry repeats the whole read from its start. If an 80-byte field at
                       // offset 3 fails halfway, the stream goes back to 3, so no bytes are
                       // skipped.
                       dos::clearerr(stream);
                       dos::fseek(stream, FilePosition, SEEK_SET);
                   });
}

size_t fwriteAlias(const void* buffer, size_t size, size_t count, dos::FILE* stream)
{
    return Guarded([&] { return dos::fwrite(buffer, size, count, stream); }, [&](size_t n) { return n < count; },
                   [&] { dos::clearerr(stream); });
}

int fseekAlias(dos::FILE* stream, long offset, int whence)
{
    return Guarded([&] { return dos::fseek(stream, offset, whence); }, [](int r) { return r != 0; }, Nothing);
}

long filelengthAlias(int handle)
{
    // Zero is a valid length, that of an empty file; -1 alone marks a failure.
    return Guarded([&] { return dos::filelength(handle); }, [](long r) { return r == -1; }, Nothing);
}

int findfirstAlias(const char* pattern, dos::find_t* result, unsigned attrib)
{
    for (;;) {
        int r = static_cast<int>(dos::_dos_findfirst(pattern, attrib, result));
        if (r == 0)
            return 0;
        // This must be noted before RetRoutineErrorCode resets the value. It lets a caller such as
        // DirectoryExists tell a drive failure from a search that found nothing.
        bool critical = CriticalErrorValue != -1;
        if (RetRoutineErrorCode())
            return critical ? RESULT_SEARCH_CRITICAL_ERROR : r;
    }
}

int findnextAlias(dos::find_t* result)
{
    // The end of the matches is also a nonzero result; with no critical error recorded it is
    // returned without a question.
    return Guarded([&] { return static_cast<int>(dos::_dos_findnext(result)); }, [](int r) { return r != 0; }, Nothing);
}

int renameAlias(const char* oldPath, const char* newPath)
{
    return Guarded([&] { return dos::rename(oldPath, newPath); }, [](int r) { return r != 0; }, Nothing);
}

int ReplaceFileAlias(const char* oldPath, const char* newPath)
{
    return Guarded([&] { return dos::ReplaceFile(oldPath, newPath); }, [](int r) { return r != 0; }, Nothing);
}

unsigned _dos_setfileattrAlias(const char* path, unsigned attrib)
{
    return Guarded([&] { return dos::_dos_setfileattr(path, attrib); }, [](unsigned r) { return r != 0; }, Nothing);
}

namespace {
// Character and line readers go back to the saved position before a retry;
// a failing seek gives up.
template <class Op, class Failed>
auto GuardedRead(dos::FILE* stream, Op op, Failed failed)
{
    // The position is saved once, before the first attempt, so repeated retries return to the same
    // place.
    FilePosition = dos::ftell(stream);
    for (;;) {
        auto result = op();
        if (!failed(result) || RetRoutineErrorCode())
            return result;
        dos::clearerr(stream);
        if (dos::fseek(stream, FilePosition, SEEK_SET) != 0)
            return result;
    }
}
} // namespace

int fgetcAlias(dos::FILE* stream)
{
    // End of file looks like a failure here, but without a critical error it is returned at once.
    return GuardedRead(
        stream, [&] { return dos::fgetc(stream); }, [](int c) { return c == EOF; });
}

char* fgetsAlias(char* buffer, int size, dos::FILE* stream)
{
    return GuardedRead(
        stream, [&] { return dos::fgets(buffer, size, stream); }, [](char* r) { return r == nullptr; });
}

int fputcAlias(int c, dos::FILE* stream)
{
    return Guarded([&] { return dos::fputc(c, stream); }, [](int r) { return r == -1; },
                   [&] { dos::clearerr(stream); });
}

int fputsAlias(const char* text, dos::FILE* stream)
{
    return Guarded([&] { return dos::fputs(text, stream); }, [](int r) { return r == -1; },
                   [&] { dos::clearerr(stream); });
}

int fflushAlias(dos::FILE* stream)
{
    return Guarded([&] { return dos::fflush(stream); }, [](int r) { return r != 0; }, Nothing);
}

int creatAlias(const char* path, unsigned attrib)
{
    return Guarded([&] { return dos::creat(path, attrib); }, [](int r) { return r == -1; }, Nothing);
}

int CriticalErrorHandler(unsigned, unsigned errorCode, void*)
{
    // Keeping the low byte gives 0 to 255, which can never collide with the -1 that means no
    // error; 0x0102, for example, is stored as 2. The user is not asked here but later, in
    // RetRoutineErrorCode, once the DOS call has returned.
    CriticalErrorValue = static_cast<int>(errorCode & 0xFF);
    return dos::kCriticalFail;
}
