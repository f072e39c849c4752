#include "platform/bios/ConsoleBackend.h"
#include "platform/bios/Cp437.h"

#include <unistd.h>

namespace bios::display {
namespace {

// The screen's text as lines on a stream: a write on another row, or back on
// the same row, starts a new line; a write further right is spaced; text that
// wraps at column 80 goes on in the same line. Keys from standard input.
class Plain final : public ConsoleBackend {
public:
    explicit Plain(std::FILE* output) : output_(output) {}

    void Character(int row, int column, uint8_t character) override
    {
        if (lineHasText_ && (row_ != row || column < column_))
            NewLine();
        for (; column_ < column; ++column_)
            Write(" ", 1);
        row_ = row;
        lineHasText_ = true;
        ++column_;
        if (character == '\t' || (character >= 0x20 && character < 0x7F)) {
            Write(reinterpret_cast<const char*>(&character), 1);
            return;
        }
        char utf8[3];
        Write(utf8, size_t(AppendUtf8(Cp437ToUnicode(character), utf8)));
    }
    void LineFeed(int row) override
    {
        NewLine();
        row_ = row;
    }
    void Wrapped(int row) override
    {
        row_ = row;
        column_ = 0;
    }
    void Cleared() override
    {
        if (lineHasText_)
            NewLine();
        row_ = 0;
    }
    void Flush() override { std::fflush(output_); }
    // The last line ends before the program does.
    std::unique_ptr<ConsoleBackend> GiveBack(const Snapshot* /*keep*/) override
    {
        if (lineHasText_)
            NewLine();
        std::fflush(output_);
        return nullptr;
    }
    std::unique_ptr<keyboard::KeyboardBackend> OpenKeys() override { return keyboard::PlainKeyboard(STDIN_FILENO); }

private:
    void Write(const char* bytes, size_t length) { std::fwrite(bytes, 1, length, output_); }
    void NewLine()
    {
        Write("\n", 1);
        std::fflush(output_);
        lineHasText_ = false;
        column_ = 0;
    }

    std::FILE* output_;
    // The screen row and the column the output line has reached, and whether
    // anything has been written on that line yet.
    int row_ = 0, column_ = 0;
    bool lineHasText_ = false;
};

} // namespace

std::unique_ptr<ConsoleBackend> PlainConsole(std::FILE* output) { return std::make_unique<Plain>(output); }

} // namespace bios::display
