// TCP on the loopback interface only, for the tools that serve a simulated
// device (vxnsim). Blocking calls, except that a write to a connection that
// takes nothing for kSendTimeoutMs fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// The port of an address the listener serves (127.0.0.1:PORT or
// localhost:PORT, PORT 0 to 65535); false with the reason for another.
bool ParseLoopbackAddress(const std::string& address, int* port, std::string* error);

class LoopbackListener {
public:
    LoopbackListener() = default;
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // address: "127.0.0.1:PORT" or "localhost:PORT" (PORT 0 picks a free
    // one); any other host is refused. False with *error.
    bool Listen(const std::string& address, std::string* error);
    int Port() const { return port_; }
    // The next connection's handle, or -1.
    int Accept();

private:
    int fd_ = -1;
    int port_ = 0;
};

constexpr int kSendTimeoutMs = 5000;

// "ADDRESS:PORT" of the client of an accepted connection.
std::string PeerName(int connection);

// On an accepted connection: bytes read (0 at its end, -1 on error),
// whole writes (false on error or timeout), and closing.
long ReadSocket(int connection, uint8_t* buffer, size_t size);
// Waits up to timeoutMs for bytes or the end of the connection: 1 when there
// is something to read, 0 when the time has passed, -1 on error.
int WaitReadable(int connection, int timeoutMs);
bool WriteSocket(int connection, const uint8_t* bytes, size_t count);
// Ends the connection both ways (a reader waiting on it wakes) but keeps the handle.
void ShutdownSocket(int connection);
void CloseSocket(int connection);

} // namespace host
