// TCP sockets of the platform layer: IPv4 stream sockets, name lookup,
// blocking mode, short bounded waits, send and receive, plus listening and
// accepting on the loopback address for local servers. Implemented with
// Windows Sockets in platform/win32/sockets.cpp and with BSD sockets in
// platform/posix/sockets.cpp; each call only translates, the connection
// logic lives in net/socket_connection.cpp.
#pragma once
#include <cstdint>

using SocketHandle = intptr_t;
constexpr SocketHandle invalidSocket = -1;

enum class SocketOpenError { none, notInitialised, other };

// Starts the network library (Windows Sockets version 1.1); true when it is
// usable. Nothing to start on POSIX.
bool socketLibraryStart();

// A new IPv4 TCP stream socket, or invalidSocket with the reason in error.
SocketHandle socketOpenStream(SocketOpenError* error);
bool socketSetNonBlocking(SocketHandle s, bool nonBlocking);

// The first IPv4 address of a host name (network byte order); false when the
// name does not resolve.
bool socketResolveIpv4(const char* hostName, uint32_t* address);

enum class SocketConnectStart { connected, inProgress, failed };
// Starts connecting a non-blocking socket to an IPv4 address and port.
SocketConnectStart socketStartConnect(SocketHandle s, uint32_t address, uint16_t port);

// Bounded waits: 1 when the socket is ready, 0 when the wait ran out, -1 when
// the wait itself failed. "Failed" is the exception state of a connecting
// socket: the connection attempt has failed.
int socketWaitReadable(SocketHandle s, uint32_t milliseconds);
int socketWaitWritable(SocketHandle s, uint32_t milliseconds);
int socketWaitFailed(SocketHandle s, uint32_t milliseconds);

// Bytes sent or received, or -1 on error; receiving 0 means the peer closed.
int socketSend(SocketHandle s, const void* bytes, int count);
int socketReceive(SocketHandle s, void* bytes, int capacity);

bool socketShutdownBoth(SocketHandle s);
bool socketClose(SocketHandle s);

// A socket listening on 127.0.0.1 at port (0 picks a free one), with the port
// it got; invalidSocket on failure.
SocketHandle socketListenLoopback(uint16_t port, uint16_t* boundPort);
// The next waiting connection of a listening socket, or invalidSocket.
SocketHandle socketAccept(SocketHandle listening);
