/*
 * Decides which interrupt request runs next and when. A rising input in SetIrqLevel records a
 * request, DeliverPendingInterrupts moves it into service and runs its handler, and the handler's
 * end-of-interrupt arrives through WritePic, which looks for further work. The state is shared by
 * all threads and used under the interrupt lock.
 */
#include "platform/pc/Pic.h"

#include "platform/pc/HardwareLock.h"
#include "platform/pc/Interrupts.h"

namespace pc {
namespace {

constexpr int kFirstVector = 0x08;

struct PicState {
    uint8_t mask = kPicMaskAtStart;
    uint8_t requested = 0; // IRR
    uint8_t inService = 0; // ISR
    uint8_t levels = 0;    // the IRQ inputs, for edge detection
};
PicState pic;

// The highest-priority requested and unmasked IRQ above every IRQ in service.
int NextDeliverable()
{
    // IRQ 0 ranks highest. With IRQ 4 in service, a request on 3 is returned, but one on 5 waits
    // because the loop stops at 4.
    for (int irq = 0; irq < 8; ++irq) {
        uint8_t bit = uint8_t(1u << irq);
        if (pic.inService & bit)
            return -1;
        if ((pic.requested & bit) && !(pic.mask & bit))
            return irq;
    }
    return -1;
}

} // namespace

void SetIrqLevel(int irq, bool high)
{
    HardwareLock guard(InterruptMutex());
    uint8_t bit = uint8_t(1u << irq);
    bool wasHigh = pic.levels & bit;
    pic.levels = high ? uint8_t(pic.levels | bit) : uint8_t(pic.levels & ~bit);
    // Only a rise counts; an input that stays high makes no second request.
    if (high && !wasHigh) {
        pic.requested |= bit;
        DeliverPendingInterrupts();
    }
}

void DeliverPendingInterrupts()
{
    // The request stays recorded, and the outermost _enable calls here again.
    if (InterruptsDisabledHere())
        return;
    HardwareLock guard(InterruptMutex());
    for (int irq = NextDeliverable(); irq >= 0; irq = NextDeliverable()) {
        uint8_t bit = uint8_t(1u << irq);
        // Cleared before the handler runs, so a new edge during it is kept as another request.
        pic.requested &= uint8_t(~bit);
        pic.inService |= bit;
        RaiseInterrupt(kFirstVector + irq);
    }
}

uint8_t ReadPic(unsigned port)
{
    HardwareLock guard(InterruptMutex());
    return port == kPicMaskPort ? pic.mask : pic.requested;
}

void WritePic(unsigned port, uint8_t value)
{
    {
        HardwareLock guard(InterruptMutex());
        if (port == kPicMaskPort) {
            pic.mask = value;
        } else if (value == kPicEndOfInterrupt) {
            // Ends one interrupt, the highest in service: if 3 interrupted 4, the first command
            // ends 3.
            for (int irq = 0; irq < 8; ++irq) {
                if (pic.inService & (1u << irq)) {
                    pic.inService &= uint8_t(~(1u << irq));
                    break;
                }
            }
        }
    }
    // An end-of-interrupt or a new mask may let a waiting request through, even while the handler
    // that wrote it is still running.
    DeliverPendingInterrupts();
}

namespace test {
void ResetPic()
{
    HardwareLock guard(InterruptMutex());
    pic = PicState{};
}
} // namespace test
} // namespace pc
