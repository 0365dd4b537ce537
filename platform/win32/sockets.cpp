// Windows Sockets implementation of platform/sockets.h: socket, ioctlsocket
// with FIONBIO, gethostbyname, connect, select with a time-out, send, recv,
// shutdown and closesocket, and the library start with WSAStartup (1.1).
#include "platform/sockets.h"

#include <winsock2.h>

namespace {

// Wraps the Winsock calls so that callers see only SocketHandle, plain integers and booleans.
// socketLibraryStart must succeed before the other calls can work. A client then opens a stream,
// may make it non-blocking, resolves a host, starts the connection and waits for its outcome; a
// local server listens and accepts instead. The three wait functions share waitOne, which gives 1
// for ready, 0 for time-out and -1 for an error.
SOCKET native(SocketHandle s)
{
    return static_cast<SOCKET>(s);
}

// One select call on a single socket: which 0 read set, 1 write set,
// 2 exception set.
int waitOne(SocketHandle s, int which, uint32_t milliseconds)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(native(s), &set);
    timeval wait;
    // 2500 ms becomes 2 s and 500000 microseconds; 0 ms makes select poll and return at once.
    wait.tv_sec = static_cast<long>(milliseconds / 1000);
    wait.tv_usec = static_cast<long>(milliseconds % 1000) * 1000;
    int ready = select(0, which == 0 ? &set : nullptr, which == 1 ? &set : nullptr, which == 2 ? &set : nullptr, &wait);
    if (ready == SOCKET_ERROR)
        return -1;
    return ready > 0 ? 1 : 0;
}

}  // namespace

bool socketLibraryStart()
{
    WSADATA data;
    return WSAStartup(0x0101, &data) == 0;
}

SocketHandle socketOpenStream(SocketOpenError* error)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The last error is read straight away, before another Winsock call can replace it.
    if (s == INVALID_SOCKET) {
        *error = WSAGetLastError() == WSANOTINITIALISED ? SocketOpenError::notInitialised : SocketOpenError::other;
        return invalidSocket;
    }
    *error = SocketOpenError::none;
    return static_cast<SocketHandle>(s);
}

bool socketSetNonBlocking(SocketHandle s, bool nonBlocking)
{
    u_long mode = nonBlocking ? 1 : 0;
    return ioctlsocket(native(s), FIONBIO, &mode) == 0;
}

bool socketResolveIpv4(const char* hostName, uint32_t* address)
{
    hostent* host = gethostbyname(hostName);
    if (!host || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list[0])
        return false;
    // The result belongs to Winsock, so the first address is copied out. Its bytes stay in network
    // order, which is why socketStartConnect stores the address unswapped but converts the port.
    CopyMemory(address, host->h_addr_list[0], 4);
    return true;
}

SocketConnectStart socketStartConnect(SocketHandle s, uint32_t address, uint16_t port)
{
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = address;
    if (connect(native(s), reinterpret_cast<sockaddr*>(&target), sizeof target) == 0)
        return SocketConnectStart::connected;
    // On a non-blocking socket this is the normal result: the connection goes on in the
    // background, and select reports how it ends.
    return WSAGetLastError() == WSAEWOULDBLOCK ? SocketConnectStart::inProgress : SocketConnectStart::failed;
}

int socketWaitReadable(SocketHandle s, uint32_t milliseconds)
{
    return waitOne(s, 0, milliseconds);
}

int socketWaitWritable(SocketHandle s, uint32_t milliseconds)
{
    return waitOne(s, 1, milliseconds);
}

// Winsock reports a failed non-blocking connect in the exception set and a successful one in the
// write set, so waiting for writable alone would show a refusal only as a time-out.
int socketWaitFailed(SocketHandle s, uint32_t milliseconds)
{
    return waitOne(s, 2, milliseconds);
}

int socketSend(SocketHandle s, const void* bytes, int count)
{
    int sent = send(native(s), static_cast<const char*>(bytes), count, 0);
    return sent == SOCKET_ERROR ? -1 : sent;
}

// 0 means that the peer closed its side in order; -1 also covers a non-blocking socket with
// nothing to read.
int socketReceive(SocketHandle s, void* bytes, int capacity)
{
    int received = recv(native(s), static_cast<char*>(bytes), capacity, 0);
    return received == SOCKET_ERROR ? -1 : received;
}

bool socketShutdownBoth(SocketHandle s)
{
    return shutdown(native(s), SD_BOTH) == 0;
}

bool socketClose(SocketHandle s)
{
    return closesocket(native(s)) == 0;
}

SocketHandle socketListenLoopback(uint16_t port, uint16_t* boundPort)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return invalidSocket;
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof local;
    // With port 0 bind picks a free port, and getsockname overwrites local with the real one for
    // boundPort.
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(s, 16) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        closesocket(s);
        return invalidSocket;
    }
    *boundPort = ntohs(local.sin_port);
    return static_cast<SocketHandle>(s);
}

SocketHandle socketAccept(SocketHandle listening)
{
    SOCKET s = accept(native(listening), nullptr, nullptr);
    return s == INVALID_SOCKET ? invalidSocket : static_cast<SocketHandle>(s);
}
