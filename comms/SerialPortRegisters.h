// UART register offsets and the PC's serial port layout, as the driver and the
// hardware set-up program them.
#pragma once

constexpr unsigned kUartData = 0; // RBR / THR, divisor latch low
constexpr unsigned kUartIer = 1;  // interrupt enable, divisor latch high
constexpr unsigned kUartIir = 2;
constexpr unsigned kUartLcr = 3;
constexpr unsigned kUartMcr = 4;
constexpr unsigned kUartLsr = 5;
constexpr unsigned kUartMsr = 6;

constexpr unsigned kCom1PortBase = 0x3F8;
constexpr unsigned kCom2PortBase = 0x2F8;
constexpr int kCom1Vector = 0x0C;
constexpr int kCom2Vector = 0x0B;
constexpr int kCom1MaskBit = 0x10;
constexpr int kCom2MaskBit = 0x08;
constexpr unsigned kPicCommand = 0x20;
constexpr unsigned kPicMask = 0x21;
constexpr int kEndOfInterrupt = 0x20;

constexpr int kLsrThre = 0x20;
constexpr int kLsrTemt = 0x40;
constexpr int kMcrDtrRts = 0x03;
constexpr int kMcrRtsBit = 0x02;
constexpr int kMsrCtsBit = 0x10;

// ComPort 1 is COM2, any other value COM1.
inline unsigned PortBase(int port) { return port == 1 ? kCom2PortBase : kCom1PortBase; }
