#include "platform/bios/ConsoleBackend.h"

#include <cstdlib>

namespace bios::display {
namespace {

// The painter draws the screen; keys come from the terminal it draws on.
class Terminal final : public ConsoleBackend {
public:
    ~Terminal() override { StopTerminal(); }

    void Bell() override { Beep(); }
    void Changed() override { ScreenChanged(); }
    // With keep, the screen's rows stay on the terminal as lines of text;
    // what is written after goes to standard output as plain text.
    std::unique_ptr<ConsoleBackend> GiveBack(const Snapshot* keep) override
    {
        StopTerminal(keep);
        std::fflush(stdout);
        return PlainConsole(stdout);
    }
    bool OnTerminal() const override { return true; }
    std::unique_ptr<keyboard::KeyboardBackend> OpenKeys() override
    {
        return keyboard::TerminalKeyboard(TerminalKeysFd(), DialectOfTerminal(std::getenv("TERM")));
    }
};

} // namespace

std::unique_ptr<ConsoleBackend> TerminalConsole() { return std::make_unique<Terminal>(); }

} // namespace bios::display
