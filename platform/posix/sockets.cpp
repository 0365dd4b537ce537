// BSD sockets implementation of platform/sockets.h. Waits use poll (no limit
// on descriptor numbers, unlike select's fd_set); a connection attempt that
// failed shows as an error on the socket, which is what Windows Sockets
// reports in the exception set, so it is translated to "failed", not to
// "writable".
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One poll on a single socket; the returned events, 0 after the time-out, or
// -1 when poll failed.
int pollOne(SocketHandle s, short events, uint32_t milliseconds)
{
    pollfd entry = {static_cast<int>(s), events, 0};
    int ready;
    // A signal that arrives during the wait ends poll with EINTR. That says nothing about the
    // socket, so poll is called again instead of reporting a failure.
    do {
        ready = poll(&entry, 1, static_cast<int>(milliseconds));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return -1;
    return ready == 0 ? 0 : entry.revents;
}

// getpeername succeeds on a connected socket and fails when there is no peer. The writable and
// failed waits use this to tell a connection attempt that came to nothing from an established
// connection that broke later.
bool isConnectedPeer(SocketHandle s)
{
    sockaddr_in peer;
    socklen_t length = sizeof peer;
    return getpeername(static_cast<int>(s), reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

}  // namespace

bool socketLibraryStart()
{
    return true;
}

SocketHandle socketOpenStream(SocketOpenError* error)
{
    // SOCK_CLOEXEC closes the descriptor in a program started by exec, which would otherwise
    // inherit it and keep the connection open.
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    *error = s < 0 ? SocketOpenError::other : SocketOpenError::none;
    return s < 0 ? invalidSocket : static_cast<SocketHandle>(s);
}

bool socketSetNonBlocking(SocketHandle s, bool nonBlocking)
{
    // The flags are read first and written back with one bit changed, so the socket's other status
    // flags survive.
    int flags = fcntl(static_cast<int>(s), F_GETFL, 0);
    if (flags < 0)
        return false;
    flags = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(static_cast<int>(s), F_SETFL, flags) == 0;
}

bool socketResolveIpv4(const char* hostName, uint32_t* address)
{
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type; the
    // first entry found is the one used.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName, nullptr, &hints, &found) != 0 || !found)
        return false;
    *address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

// The address is expected in network byte order, just as socketResolveIpv4 delivers it, while the
// port comes in host order and is converted here.
SocketConnectStart socketStartConnect(SocketHandle s, uint32_t address, uint16_t port)
{
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = address;
    if (connect(static_cast<int>(s), reinterpret_cast<sockaddr*>(&target), sizeof target) == 0)
        return SocketConnectStart::connected;
    // A non-blocking socket normally gets here with EINPROGRESS. The outcome then shows through
    // socketWaitWritable or socketWaitFailed.
    return errno == EINPROGRESS || errno == EWOULDBLOCK ? SocketConnectStart::inProgress : SocketConnectStart::failed;
}

int socketWaitReadable(SocketHandle s, uint32_t milliseconds)
{
    int events = pollOne(s, POLLIN, milliseconds);
    // An error or a hang-up counts as readable, because a receive then returns at once with the
    // end of the stream or the error.
    return events < 0 ? -1 : (events & (POLLIN | POLLERR | POLLHUP)) ? 1 : 0;
}

int socketWaitWritable(SocketHandle s, uint32_t milliseconds)
{
    int events = pollOne(s, POLLOUT, milliseconds);
    if (events < 0)
        return -1;
    if (events & (POLLERR | POLLHUP))
        return isConnectedPeer(s) ? 1 : 0;  // an established socket lets send report the error
    return (events & POLLOUT) ? 1 : 0;
}

int socketWaitFailed(SocketHandle s, uint32_t milliseconds)
{
    // No event is asked for: poll reports POLLERR and POLLHUP whatever the mask holds.
    int events = pollOne(s, 0, milliseconds);
    if (events < 0)
        return -1;
    return (events & (POLLERR | POLLHUP)) && !isConnectedPeer(s) ? 1 : 0;
}

int socketSend(SocketHandle s, const void* bytes, int count)
{
    // Without MSG_NOSIGNAL, sending on a connection the peer has closed would raise SIGPIPE, which
    // by default ends the process. The result may be less than count, so the caller has to send
    // the rest.
    ssize_t sent = send(static_cast<int>(s), bytes, static_cast<size_t>(count), MSG_NOSIGNAL);
    return sent < 0 ? -1 : static_cast<int>(sent);
}

int socketReceive(SocketHandle s, void* bytes, int capacity)
{
    ssize_t received;
    do {
        received = recv(static_cast<int>(s), bytes, static_cast<size_t>(capacity), 0);
    } while (received < 0 && errno == EINTR);
    // 0 means the peer has closed its sending side, when capacity is above 0.
    return received < 0 ? -1 : static_cast<int>(received);
}

bool socketShutdownBoth(SocketHandle s)
{
    // Both directions end here, but the descriptor stays allocated until socketClose.
    return shutdown(static_cast<int>(s), SHUT_RDWR) == 0;
}

bool socketClose(SocketHandle s)
{
    return close(static_cast<int>(s)) == 0;
}

SocketHandle socketListenLoopback(uint16_t port, uint16_t* boundPort)
{
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0)
        return invalidSocket;
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    // Port 0 lets the system pick a free port. getsockname then overwrites local with the address
    // really bound, from which boundPort is filled.
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(s, 16) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        close(s);
        return invalidSocket;
    }
    *boundPort = ntohs(local.sin_port);
    return static_cast<SocketHandle>(s);
}

SocketHandle socketAccept(SocketHandle listening)
{
    // An accepted socket does not inherit close-on-exec from the listening one, so the flag is
    // given again.
    int s = accept4(static_cast<int>(listening), nullptr, nullptr, SOCK_CLOEXEC);
    return s < 0 ? invalidSocket : static_cast<SocketHandle>(s);
}
