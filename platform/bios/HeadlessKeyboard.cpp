#include "platform/bios/KeyboardBackend.h"

namespace bios::keyboard {
namespace {

// No keys but those a test queues.
class Headless final : public KeyboardBackend {
public:
    bool Start() override { return false; }
};

} // namespace

std::unique_ptr<KeyboardBackend> HeadlessKeyboard() { return std::make_unique<Headless>(); }

} // namespace bios::keyboard
