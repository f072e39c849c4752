#include "platform/bios/KeyCodes.h"
#include "platform/bios/KeyboardBackend.h"

#include <cerrno>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bios::keyboard {
namespace {

void DeliverTerminalKeys(const std::vector<int>& keys)
{
    for (int key : keys)
        Deliver(key == KEY_CTRL_C ? kBreak : key);
}

// Keys from a terminal on fd: escape sequences decoded; an incomplete key is
// decided when nothing more comes within its wait (a lone ESC is then the
// Escape key). Ctrl-C is the break. Blocks in poll without a timeout while
// nothing is pending; the end of input or a hang-up ends the reader.
void ReadTerminal(int fd, KeyDialect dialect)
{
    TerminalBytes terminal(dialect);
    unsigned char buffer[256];
    for (;;) {
        pollfd input{fd, POLLIN, 0};
        int ready = poll(&input, 1, terminal.WaitMs());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0) {
            DeliverTerminalKeys(terminal.Decide());
            continue;
        }
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            break;
        DeliverTerminalKeys(terminal.Add(buffer, size_t(got)));
    }
    DeliverTerminalKeys(terminal.Decide());
    EndOfInput();
}

class Terminal final : public KeyboardBackend {
public:
    Terminal(int fd, KeyDialect dialect) : fd_(fd), dialect_(dialect) {}
    bool Start() override
    {
        std::thread(ReadTerminal, fd_, dialect_).detach();
        return true;
    }
    // What is answered next is answered only by keys pressed after it is
    // shown; a break still breaks.
    bool EndIsHangUp() const override { return true; }
    void DiscardTypeAhead(std::deque<int>& keys) override
    {
        std::erase_if(keys, [](int key) { return key != kBreak; });
    }

private:
    int fd_;
    KeyDialect dialect_;
};

} // namespace

std::unique_ptr<KeyboardBackend> TerminalKeyboard(int fd, KeyDialect dialect)
{
    return std::make_unique<Terminal>(fd, dialect);
}

} // namespace bios::keyboard
