// The RFC 2217 line and the UART behind it, on the virtual clock, against a
// server on loopback that sends anything and then closes: the input's first
// byte gives how often the rest is sent (1 to 16 times), the second the sizes
// of the writes, between which the driver transmits and reads the modem
// status, and how the server ends: a close (its top three bits set) or a
// reset (a closing server leaves its end of each connection waiting a minute,
// too many of which slow every later connection down). However the bytes
// fall (negotiation, notifications, subnegotiations, data, an end in the
// middle of any of them), the station must see a close (no hang), keep a
// few events waiting on the clock (notifications merged, characters paced)
// and its memory bounded.
#include "platform/host/Clock.h"
#include "platform/pc/LineBackend.h"
#include "platform/pc/Uart.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#ifndef __has_feature
#define __has_feature(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define VXN_SANITIZER_HEAP 1
#endif

namespace {

constexpr int kNoHangMs = 10000;
// A character being taken in, one modem and one line status event, the
// transmitter's, the failure: a few, whatever the server sent.
constexpr size_t kMostPendingEvents = 8;
constexpr size_t kMostHeapGrowth = 8u << 20;
constexpr unsigned kRegData = 0, kRegLcr = 3, kRegMcr = 4, kRegMsr = 6;

size_t HeapInUse()
{
#ifdef VXN_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

int Listener(int* port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0)
        std::abort();
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

// Waits for fd to become readable, or aborts: the station hangs.
void ReadableOrAbort(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kNoHangMs) != 1)
        std::abort();
}

void Drain(int fd)
{
    uint8_t buffer[4096];
    while (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static int port = 0;
    static const int listener = Listener(&port);
    const size_t repetitions = 1 + data[0] % 16;
    const uint8_t plan = data[1];
    const uint8_t* pattern = data + 2;
    const size_t length = size - 2;

    host::test::UseVirtualClock();
    const size_t heapBefore = HeapInUse();
    {
        pc::Uart uart(4);
        uart.Write(kRegLcr, 0x80); // 1200 baud 8N2, DTR and RTS on
        uart.Write(kRegData, 0x60);
        uart.Write(kRegLcr, 0x07);
        uart.Write(kRegMcr, 0x0B);
        std::string error;
        uart.Attach(pc::OpenRfc2217("127.0.0.1:" + std::to_string(port), uart, &error));
        ReadableOrAbort(listener);
        const int server = accept(listener, nullptr, nullptr);
        if (server < 0)
            std::abort();
        bool open = true;
        for (size_t turn = 0; open && turn < repetitions; ++turn) {
            for (size_t offset = 0; open && offset < length;) {
                const size_t write = std::min<size_t>(1 + (plan + offset) % 61, length - offset);
                open = send(server, pattern + offset, write, MSG_NOSIGNAL) == ssize_t(write);
                offset += write;
                uart.Write(kRegData, uint8_t(offset));
                uart.Read(kRegMsr);
                Drain(server);
            }
        }
        if ((plan & 0xE0) == 0xE0) {
            shutdown(server, SHUT_WR);
            // The station closes its end once it has seen the close (or failed the line before).
            for (uint8_t buffer[4096];;) {
                ReadableOrAbort(server);
                if (recv(server, buffer, sizeof buffer, 0) <= 0)
                    break;
            }
        } else {
            const linger reset{1, 0};
            setsockopt(server, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        if (host::test::PendingEvents() > kMostPendingEvents)
            std::abort();
        if (HeapInUse() > heapBefore + kMostHeapGrowth)
            std::abort();
        close(server);
        host::test::Advance(1000);
        uart.Reset();
    }
    host::test::UseVirtualClock(); // what the UART left scheduled goes with it
    return 0;
}
