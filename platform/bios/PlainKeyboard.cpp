/*
 * Turns the bytes of a descriptor into keys on a detached thread, queueing them through Deliver
 * and then reporting the end once.
 */
#include "platform/bios/KeyboardBackend.h"

#include <cerrno>
#include <thread>
#include <unistd.h>

namespace bios::keyboard {
namespace {

// Scripted input: every byte of fd a key, until its end.
void ReadScriptedInput(int fd)
{
    ScriptedBytes script;
    unsigned char buffer[256];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A read error other than EINTR ends the script just as end of file does.
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            int key = script.Key(buffer[i]);
            if (key != kIgnored)
                Deliver(key);
        }
    }
    EndOfInput();
}

class Plain final : public KeyboardBackend {
public:
    explicit Plain(int fd) : fd_(fd) {}
    bool Start() override
    {
        // Deliver locks the mutex Start's caller holds, so reading needs its own thread; fd_ is
        // copied, so the thread may outlive this object.
        std::thread(ReadScriptedInput, fd_).detach();
        return true;
    }

private:
    int fd_;
};

} // namespace

std::unique_ptr<KeyboardBackend> PlainKeyboard(int fd) { return std::make_unique<Plain>(fd); }

} // namespace bios::keyboard
