#include "comms/SerialPort.h"

#include "comms/SerialPortRegisters.h"
#include "comms/TickClock.h"
#include "core/Configuration.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "platform/pc/IoPorts.h"

using pc::inp;
using pc::outp;

unsigned SerialPortBase = kCom1PortBase;
pc::InterruptHandler OldSerialPortHandler = nullptr;
std::atomic<int> OverFlowedRxBuffer{0};
std::atomic<unsigned char> SerialError{0};
std::atomic<uint32_t> TimeReceivedRxByte{0};
std::atomic<unsigned char> InService{0};

namespace {

constexpr unsigned short kLastIndex = kSerialQueueSize - 1;

// RxHead is written by the interrupt routine, RxTail and TxHead by the main
// line, TxTail by both with interrupts disabled; each index is published after
// the entry it covers (sequentially consistent atomics).
unsigned char RxBuffer[kSerialQueueSize];
unsigned char TxBuffer[kSerialQueueSize];
std::atomic<unsigned short> RxHead{0}, RxTail{0}, TxHead{0}, TxTail{0};

unsigned short Next(unsigned short index) { return index == kLastIndex ? 0 : index + 1; }
bool IsFull(unsigned short head, unsigned short tail) { return head + 1 == tail || (head == kLastIndex && tail == 0); }

int SerialVector() { return SerialPortBase == kCom2PortBase ? kCom2Vector : kCom1Vector; }
int SerialMaskBit() { return SerialPortBase == kCom2PortBase ? kCom2MaskBit : kCom1MaskBit; }

} // namespace

int InitialiseSerialPortHandler()
{
    ClearRxBuffer();
    SerialPortBase = PortBase(ComPort);
    const unsigned base = SerialPortBase;
    OldSerialPortHandler = pc::_dos_getvect(SerialVector());

    pc::_disable();
    inp(base + kUartLcr);
    outp(base + kUartIer, 0x00);
    outp(kPicMask, inp(kPicMask) & ~SerialMaskBit());
    outp(base + kUartIer, 0x07);
    outp(base + kUartLcr, 0x80);
    outp(base + kUartData, 0x60); // divisor latch low and high: 96, 1200 baud
    outp(base + kUartIer, 0x00);
    outp(base + kUartLcr, 0x07); // 8 data bits, 2 stop bits, no parity
    inp(base + kUartMsr);
    outp(base + kUartMcr, 0x0B); // DTR, RTS, OUT2

    // Clear what is pending; stop too on a port that answers FFh (absent).
    for (int iir = inp(base + kUartIir); !(iir & 0x01); iir = inp(base + kUartIir)) {
        if (iir == 0x00)
            inp(base + kUartMsr);
        else if (iir == 0x04)
            inp(base + kUartData);
        else if (iir == 0x06)
            inp(base + kUartLsr);
    }

    pc::_dos_setvect(SerialVector(), comisr);
    pc::_enable();
    return RESULT_OK;
}

// Does nothing before the handler was ever installed: putting the empty saved
// vector back would leave the next installation nothing to restore.
int ReleaseSerialPortHandler()
{
    if (!OldSerialPortHandler)
        return RESULT_OK;
    const unsigned base = SerialPortBase;
    outp(kPicMask, inp(kPicMask) | SerialMaskBit());
    pc::_dos_setvect(SerialVector(), OldSerialPortHandler);
    outp(base + kUartMcr, inp(base + kUartMcr) & ~kMcrDtrRts);
    return RESULT_OK;
}

// Runs under the interrupt lock (the emulated CPU's interrupt delivery) on the
// delivering thread's own stack. A nested entry, raised by the routine's own
// register accesses, is acknowledged and dropped; the loop picks the event up.
void comisr()
{
    if (InService.exchange(1)) {
        outp(kPicCommand, kEndOfInterrupt);
        return;
    }
    outp(kPicCommand, kEndOfInterrupt);
    const unsigned base = SerialPortBase;
    for (;;) {
        pc::_disable();
        int iir = inp(base + kUartIir);
        int lsr = inp(base + kUartLsr);
        pc::_enable();
        if (iir & 0x01)
            break;
        if (iir == 0x06) {
            if (lsr & 0x0E)
                SerialError = (unsigned char)(lsr & 0x0E);
        } else if (iir == 0x04) {
            rxch();
        } else if (iir == 0x02) {
            txch();
        }
    }
    InService = 0;
}

void rxch() { QueueRxByte((unsigned char)inp(SerialPortBase + kUartData)); }

void txch()
{
    if (inp(SerialPortBase + kUartLsr) & kLsrThre) {
        int byte = GetByteFromTxQueue();
        if (byte != -1)
            outp(SerialPortBase + kUartData, byte);
    }
}

int QueueRxByte(unsigned char byte)
{
    TimeReceivedRxByte = GetCurrentTime();
    unsigned short head = RxHead;
    if (IsFull(head, RxTail)) {
        OverFlowedRxBuffer = 1;
    } else {
        RxBuffer[head] = byte;
        RxHead = Next(head);
    }
    return RESULT_OK;
}

int GetByteFromTxQueue()
{
    int byte = -1;
    pc::_disable();
    if (TxTail == kSerialQueueSize)
        TxTail = 0;
    unsigned short tail = TxTail;
    if (tail != TxHead) {
        byte = TxBuffer[tail];
        TxTail = Next(tail);
    }
    pc::_enable();
    return byte;
}

int SendString(const unsigned char* data, int count)
{
    for (int i = 0; i < count; ++i) {
        unsigned short head = TxHead;
        if (IsFull(head, TxTail))
            return RESULT_TX_QUEUE_FULL;
        TxBuffer[head] = data[i];
        TxHead = Next(head);
    }
    if (inp(SerialPortBase + kUartLsr) & (kLsrThre | kLsrTemt))
        txch();
    return RESULT_OK;
}

int IsTxEmpty()
{
    if (TxHead == TxTail)
        return 1;
    if ((inp(SerialPortBase + kUartLsr) & (kLsrThre | kLsrTemt)) == (kLsrThre | kLsrTemt))
        txch();
    return 0;
}

int ClearRxBuffer()
{
    pc::_disable();
    RxHead = 0;
    RxTail = 0;
    pc::_enable();
    return RESULT_OK;
}

int ReadString(unsigned char* buffer, int* count)
{
    if (OverFlowedRxBuffer) {
        OverFlowedRxBuffer = 0;
        *count = 0;
        return RESULT_RX_OVERFLOW;
    }
    if (SerialError) {
        SerialError = 0;
        *count = 0;
        return RESULT_LINE_ERROR;
    }
    unsigned short tail = RxTail;
    if (tail == kSerialQueueSize)
        tail = 0;
    int copied = 0;
    while (copied < *count && tail != RxHead) {
        buffer[copied++] = RxBuffer[tail];
        tail = Next(tail);
        RxTail = tail;
    }
    if (copied < *count) {
        *count = copied;
        uint32_t last = TimeReceivedRxByte;
        if (last != 0 && GetCurrentTime() > last + 3)
            return RESULT_LINE_ERROR;
    }
    return RESULT_OK;
}

void PrintScreenTrap() { PrintScreenFlag = 1; }
