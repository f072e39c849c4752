// Serial and printer port driver: the UART of ComPort run by its interrupt
// routine, with a receive and a transmit ring queue of 255 entries (at most
// 254 bytes each).
#pragma once

#include "platform/pc/Interrupts.h"

#include <atomic>
#include <cstdint>

constexpr int kSerialQueueSize = 255;

extern unsigned SerialPortBase;
extern pc::InterruptHandler OldSerialPortHandler;
// Set when a received byte found the receive queue full (the byte is lost).
extern std::atomic<int> OverFlowedRxBuffer;
// Error bits (02h overrun, 04h parity, 08h framing) of the last line status
// interrupt that had any; 0 when none is pending.
extern std::atomic<unsigned char> SerialError;
// GetCurrentTime of the last received byte; the link sets it to 0 before a wait.
extern std::atomic<uint32_t> TimeReceivedRxByte;
// Set while the interrupt routine runs.
extern std::atomic<unsigned char> InService;

int InitialiseSerialPortHandler();
int ReleaseSerialPortHandler();
int SendString(const unsigned char* data, int count);
// *count: bytes wanted on entry, delivered on return.
int ReadString(unsigned char* buffer, int* count);
int ClearRxBuffer();
int IsTxEmpty();
int GetByteFromTxQueue();
int QueueRxByte(unsigned char byte);

void comisr();
void rxch();
void txch();

// Print-screen interrupt (05h) routine: only sets PrintScreenFlag.
void PrintScreenTrap();
