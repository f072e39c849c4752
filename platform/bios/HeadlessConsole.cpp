#include "platform/bios/ConsoleBackend.h"

namespace bios::display {
namespace {

// Shows nothing; keeps what the screen showed at each key taken, so that a
// test still sees what a dialog showed after the key that closed it.
class Headless final : public ConsoleBackend {
public:
    void Cleared() override { seenRows_.clear(); }
    void KeyTaken(const ScreenCells& cells) override
    {
        constexpr size_t kSeenRows = 32 * kScreenRows;
        for (const auto& line : cells) {
            std::string row(kScreenColumns, ' ');
            for (int column = 0; column < kScreenColumns; ++column)
                row[size_t(column)] = char(line[column].character);
            seenRows_.push_back(row);
        }
        while (seenRows_.size() > kSeenRows)
            seenRows_.pop_front();
    }
    const std::deque<std::string>* RowsAtKeys() const override { return &seenRows_; }
    std::unique_ptr<keyboard::KeyboardBackend> OpenKeys() override { return keyboard::HeadlessKeyboard(); }

private:
    std::deque<std::string> seenRows_;
};

} // namespace

std::unique_ptr<ConsoleBackend> HeadlessConsole() { return std::make_unique<Headless>(); }

} // namespace bios::display
