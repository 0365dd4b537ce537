// One TCP connection with its own time-outs and a receive that reads either
// up to a terminator text (the end of an HTTP header) or a fixed number of
// bytes (a body of known length). Every wait is a short bounded one, so that
// no call blocks for long and the time-outs are looked at between waits.
// Platform-independent; the sockets themselves are platform/sockets.h.
//
// Use: connect, then sendText and receive as often as needed, then close (the
// destructor closes too). One thread at a time; the progress callback runs on
// the receiving thread.
#pragma once
#include <cstdint>

#include "net/byte_buffer.h"
#include "platform/sockets.h"
#include "platform/tls.h"

// Result codes of the transport.
enum : int32_t {
    socketOk = 0,
    socketCallFailed = 1,
    socketAlreadyOpen = 2,
    socketNotOpen = 3,
    socketHostNotFound = 4,
    socketConnectFailed = 5,
    socketTimedOut = 6,
    socketSendIncomplete = 7,
    socketLibraryFailed = 11,
    socketPeerClosed = 12,
    socketCertificateRejected = 13,
    socketTlsFailed = 14,
};

using SocketProgressCallback = void (*)(uint32_t received, uint32_t total);

constexpr int32_t socketPieceBytes = 1500;

class SocketConnection {
public:
    SocketConnection() = default;
    ~SocketConnection();
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;

    int32_t connect(const char* hostName, int32_t port);
    int32_t close();
    bool isConnected() const { return socketHandle != invalidSocket; }
    // Turns the connection into a TLS one with the server hostName: from
    // then on every send and receive is encrypted. socketOk,
    // socketCertificateRejected or socketTlsFailed with the reason in
    // tlsFailure; either failure closes the connection.
    int32_t startTls(const char* hostName);
    bool isSecure() const { return tls != nullptr; }
    // Sends a zero-terminated text without its terminator.
    int32_t sendText(const char* text);
    // Reads into target (emptied first) until terminator has arrived, when
    // one is given, or until limit bytes are there (-1: no limit). Bytes that
    // follow the terminator stay pending for the next receive.
    int32_t receive(ByteBuffer& target, const char* terminator, int32_t limit, bool reportProgress);

    // Hands out at most max pending bytes, reading from the socket first when
    // none are pending: the count, 0 when nothing arrived within a short
    // wait, -1 when the peer closed or the socket failed.
    int32_t readSome(int32_t max, uint8_t* out);
    // Puts bytes back in front of the pending ones; false (nothing changes)
    // when they do not fit.
    bool pushBack(int32_t count, const uint8_t* bytes);

    SocketHandle socketHandle = invalidSocket;
    uint32_t timeoutMs = 60000;  // longest accepted silence while sending or receiving
    // Connection waits: each pass waits connectWaitMs for the connection and
    // as long again for its failure, 299 passes (about 30 seconds) in all.
    int32_t connectPasses = 299;
    uint32_t connectWaitMs = 50;
    SocketProgressCallback progressCallback = nullptr;
    uint32_t progressTotal = 0;
    uint8_t pending[socketPieceBytes] = {};
    int32_t pendingCount = 0;
    char tlsFailure[160] = "";

private:
    TlsChannel* tls = nullptr;
    void closeQuietly();
};
