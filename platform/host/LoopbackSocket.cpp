/*
 * Opens one IPv4 listening socket on the loopback interface and hands out accepted connections as
 * plain descriptors. Listen must succeed before Port and Accept are of use; the listener closes
 * only its own socket, so each accepted descriptor is the caller's to end with CloseSocket. Accept
 * sets the send timeout that later lets WriteSocket fail instead of blocking for good. Reads,
 * waits and writes start again when a signal interrupts them.
 */
#include "platform/host/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {

LoopbackListener::~LoopbackListener()
{
    if (fd_ >= 0)
        close(fd_);
}

bool ParseLoopbackAddress(const std::string& address, int* port, std::string* error)
{
    // An address without a colon leaves hostName empty and is refused below, so the arithmetic on
    // colon further down has a real position.
    size_t colon = address.rfind(':');
    std::string hostName = colon == std::string::npos ? "" : address.substr(0, colon);
    if (hostName != "127.0.0.1" && hostName != "localhost") {
        *error = "only a loopback address (127.0.0.1:PORT) is served, not \"" + address + "\"";
        return false;
    }
    char* end = nullptr;
    long number = std::strtol(address.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || end == address.c_str() + colon + 1 || number < 0 || number > 65535) {
        *error = "bad port in \"" + address + "\"";
        return false;
    }
    *port = int(number);
    return true;
}

bool LoopbackListener::Listen(const std::string& address, std::string* error)
{
    int port = 0;
    if (!ParseLoopbackAddress(address, &port, error))
        return false;
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    // Lets a restarted program bind the same port while old connections still linger in TIME_WAIT.
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(uint16_t(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    // getsockname writes the bound address back into at, which is how port 0 turns into the number
    // the system picked.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(fd_, 1) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        *error = "cannot listen on " + address + ": " + std::strerror(errno);
        return false;
    }
    port_ = ntohs(at.sin_port);
    return true;
}

int LoopbackListener::Accept()
{
    int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0) {
        int yes = 1;
        // Sends small writes at once instead of holding them back until earlier data is
        // acknowledged.
        setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Whole seconds and the rest in microseconds: 5000 ms gives {5, 0}, 5250 ms would give {5,
        // 250000}.
        timeval limit{kSendTimeoutMs / 1000, (kSendTimeoutMs % 1000) * 1000};
        setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    }
    return connection;
}

std::string PeerName(int connection)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    char address[INET_ADDRSTRLEN] = "";
    if (getpeername(connection, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET ||
        !inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address))
        return "an unknown peer";
    return std::string(address) + ":" + std::to_string(ntohs(peer.sin_port));
}

long ReadSocket(int connection, uint8_t* buffer, size_t size)
{
    for (;;) {
        ssize_t got = recv(connection, buffer, size, 0);
        if (got >= 0 || errno != EINTR)
            return long(got);
    }
}

int WaitReadable(int connection, int timeoutMs)
{
    for (;;) {
        pollfd p{connection, POLLIN, 0};
        int ready = poll(&p, 1, timeoutMs);
        // A closed or broken connection also counts as ready, so 1 does not promise bytes; the
        // ReadSocket that follows tells which it is.
        if (ready >= 0 || errno != EINTR)
            return ready < 0 ? -1 : ready > 0 ? 1 : 0;
    }
}

bool WriteSocket(int connection, const uint8_t* bytes, size_t count)
{
    while (count > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // end the program by default. send may take only part: of 1000 bytes with 600 taken, the
        // loop goes on with 400. After a failure, some bytes may already have gone out.
        ssize_t sent = send(connection, bytes, count, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        count -= size_t(sent);
    }
    return true;
}

void ShutdownSocket(int connection) { shutdown(connection, SHUT_RDWR); }

void CloseSocket(int connection)
{
    // close alone does not wake a thread blocked in recv on this descriptor; the shutdown does.
    shutdown(connection, SHUT_RDWR);
    close(connection);
}

} // namespace host
