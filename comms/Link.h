// The pager link: request and reply frames, programming mode and keepalive
// (with the program's tick clock, TickClock.h).
//
// Request: 02h 02h N payload[N] checksum; reply: 02h 00h M payload[M]
// checksum. The checksum is the NOT of the XOR of every byte after the first
// but the checksum itself. Payloads hold at most 21 bytes.
#pragma once

#include <cstdint>

#include "comms/LinkFrame.h"
#include "comms/TickClock.h"

extern uint8_t TxFrame[kMaxFrame];
extern uint8_t RxFrame[kMaxFrame];
// The whole programming-mode request frame, sent as the keepalive.
extern uint8_t EnterProgModeMsg[kEnterProgModeMsgSize];
extern uint32_t LastKeepaliveTime;

// NOT of the XOR of count bytes.
uint8_t FrameChecksum(const uint8_t* bytes, int count);

// The programming-mode code of VXN_PROGMODE_CODE (8 hex digits), else the
// default; also fills EnterProgModeMsg.
void LoadProgModeCode(uint8_t code[kProgModeCodeSize]);
// 8 hex digits into four bytes; false for any other text.
bool ParseProgModeCode(const char* text, uint8_t code[kProgModeCodeSize]);

// Sends one request (length 1 to 21 payload bytes) and takes its reply; on
// success reply[0..replyLength-1] is the reply payload. reply holds at least
// replyLength + 4 bytes. acceptFF: a one-byte payload FFh also answers (only
// with replyLength 0). 0, or the result of ExchangeFrame.
int SendPagerCommand(const uint8_t* payload, uint8_t* reply, int length, int replyLength, int acceptFF);
// Sends the frame and takes a reply of expectLength bytes into RxFrame, up
// to ten attempts; on success the first expectLength bytes of the reply frame
// are copied to reply. 0, or -1028 with exit code 51 recorded. A retry follows
// at once unless bytes are still arriving; after a failed attempt the line
// is drained (quiet for the longest reply time) before the next frame that
// differs.
int ExchangeFrame(const uint8_t* frame, uint8_t* reply, int sendLength, int expectLength, int acceptFF);
// A fresh line: no reply to an earlier request is on its way.
void ForgetLateReplies();
// Sends a read request (a bus script whose reply is an unused status byte
// and the count bytes read) until two replies agree on the bytes read, or one
// gives `expected` (when not null); then the bytes read are in data. At most
// kExchangeAttempts requests: replies that never agree are -1028 with exit
// code 51; a failed request ends it with its result.
int ReadConfirmed(const uint8_t* payload, int length, uint8_t* data, int count, const uint8_t* expected);
// Programming-mode request, mode request, controller set-up: 0 or the first
// failure.
int EnterProgrammingMode();
// The release request: the pager leaves programming mode (noted for the
// check after the command, LineFault.h).
int SendReleaseRequest();
// Lets the transmit queue drain and the line fall quiet for 200 ms, then
// empties the receive queue.
void WaitLineIdle();
void SetKeepalive(int flag);
// The idle routine of key waits and long loops: repeats the programming-mode
// request at most every 30 ticks while the keepalive is on; 7200h once after
// the print-screen key, otherwise -1. The argument is not used.
int Keepalive(int unused);
