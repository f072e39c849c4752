#include "platform/kit/Keys.h"

#include "platform/bios/Console.h"
#include "platform/bios/Keyboard.h"
#include "platform/host/Clock.h"

namespace kit {
namespace {
constexpr uint64_t kTickMs = 55;
} // namespace

int vgetkey(IdleRoutine idle)
{
    for (;;) {
        if (bios::bioskey(1))
            return bios::bioskey(0);
        if (idle) {
            int key = idle(0);
            if (key >= 0)
                return key;
        }
        if (bios::KeysExhausted())
            return bios::bioskey(0); // ends the program as a read at the end of input does
        bios::WaitForKey(host::NowMs() + kTickMs);
    }
}

void vbeep() { bios::putch('\a'); }

} // namespace kit
