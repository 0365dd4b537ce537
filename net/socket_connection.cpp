// The TCP connection with time-outs (net/socket_connection.h). Waits are 50 ms
// passes while connecting and 10 ms waits while sending and receiving; data
// moves in pieces of at most 1500 bytes. Platform-independent.
#include "net/socket_connection.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"

namespace {

constexpr uint32_t transferWaitMs = 10;

// Measures silence, not total time: callers move since forward whenever data moves, so a slow but
// steady transfer may last longer than timeoutMs. Exactly timeoutMs still passes; one millisecond
// more does not.
bool silentTooLong(uint64_t since, uint32_t timeoutMs)
{
    return tickMilliseconds() - since > timeoutMs;
}

}  // namespace

SocketConnection::~SocketConnection()
{
    if (isConnected())
        close();
}

// Drops a connection whose setup failed, without a shutdown and ignoring the close result, so the
// caller can return its own code. TLS ends first, while its socket is still open.
void SocketConnection::closeQuietly()
{
    tlsEnd(tls);
    tls = nullptr;
    socketClose(socketHandle);
    socketHandle = invalidSocket;
}

int32_t SocketConnection::connect(const char* hostName, int32_t port)
{
    if (isConnected())
        return socketAlreadyOpen;
    SocketOpenError error;
    socketHandle = socketOpenStream(&error);
    // The socket library is started on first need, and the open is then retried once; a second
    // failure falls through to the check below.
    if (error == SocketOpenError::notInitialised) {
        if (!socketLibraryStart())
            return socketLibraryFailed;
        socketHandle = socketOpenStream(&error);
    }
    if (error != SocketOpenError::none) {
        socketHandle = invalidSocket;
        return socketCallFailed;
    }
    // Non-blocking mode lets the connect call return at once, so the passes below bound the wait.
    // Resolving the name is outside that bound. Blocking mode returns afterwards because sendText
    // expects a whole piece to be taken in one call.
    socketSetNonBlocking(socketHandle, true);
    uint32_t address;
    if (!socketResolveIpv4(hostName, &address)) {
        closeQuietly();
        return socketHostNotFound;
    }
    if (socketStartConnect(socketHandle, address, static_cast<uint16_t>(port)) == SocketConnectStart::failed) {
        closeQuietly();
        return socketConnectFailed;
    }
    socketSetNonBlocking(socketHandle, false);
    for (int32_t pass = 0; pass < connectPasses; ++pass) {
        if (socketWaitWritable(socketHandle, connectWaitMs) > 0) {
            // Closing leaves pendingCount as it was, so bytes unread from an earlier connection
            // are dropped here. Otherwise they would be read as the new server's data and make
            // startTls fail.
            pendingCount = 0;
            return socketOk;
        }
        if (socketWaitFailed(socketHandle, connectWaitMs) > 0) {
            closeQuietly();
            return socketConnectFailed;
        }
    }
    closeQuietly();
    return socketTimedOut;
}

int32_t SocketConnection::close()
{
    if (!isConnected())
        return socketNotOpen;
    tlsEnd(tls);
    tls = nullptr;
    socketShutdownBoth(socketHandle);
    if (!socketClose(socketHandle))
        return socketCallFailed;
    socketHandle = invalidSocket;
    return socketOk;
}

// Call it after connect and before anything is received. Any failure past the open check closes
// the socket, so the caller cannot carry on in the clear and must connect again. tlsFailure stays
// empty when leftover bytes were the cause.
int32_t SocketConnection::startTls(const char* hostName)
{
    tlsFailure[0] = '\0';
    if (!isConnected())
        return socketNotOpen;
    // Bytes already received in the clear cannot be part of the session.
    TlsStart started = pendingCount == 0
                           ? tlsStart(socketHandle, hostName, timeoutMs, &tls, tlsFailure, sizeof tlsFailure)
                           : TlsStart::failed;
    if (started == TlsStart::ok)
        return socketOk;
    closeQuietly();
    return started == TlsStart::certificateRejected ? socketCertificateRejected : socketTlsFailed;
}

int32_t SocketConnection::sendText(const char* text)
{
    uint64_t lastProgress = tickMilliseconds();
    if (!isConnected())
        return socketNotOpen;
    size_t remaining = std::strlen(text);
    if (tls)
        return tlsSend(tls, text, static_cast<int>(remaining), timeoutMs) ? socketOk : socketSendIncomplete;
    while (remaining > 0) {
        if (silentTooLong(lastProgress, timeoutMs))
            return socketTimedOut;
        int ready = socketWaitWritable(socketHandle, transferWaitMs);
        if (ready < 0)
            return socketCallFailed;
        if (ready == 0)
            continue;
        // 3200 bytes go out as 1500, 1500 and 200, and the silence timer restarts after each
        // piece.
        int piece = static_cast<int>(std::min<size_t>(remaining, socketPieceBytes));
        if (socketSend(socketHandle, text, piece) != piece)
            return socketSendIncomplete;
        text += piece;
        remaining -= static_cast<size_t>(piece);
        lastProgress = tickMilliseconds();
    }
    return socketOk;
}

// Returns the number of bytes copied, 0 when nothing came within the wait, or a negative value
// once the peer has closed or the read failed. Pending bytes are served first, without waiting.
int32_t SocketConnection::readSome(int32_t max, uint8_t* out)
{
    // The TLS session is asked directly, since it may hold decrypted bytes while the socket itself
    // shows nothing to read.
    if (pendingCount <= 0 && tls) {
        int received = tlsReceive(tls, pending, socketPieceBytes, transferWaitMs);
        if (received <= 0)
            return received;
        pendingCount = received;
    }
    if (pendingCount <= 0) {
        int ready = socketWaitReadable(socketHandle, transferWaitMs);
        if (ready < 0)
            return -1;
        if (ready == 0)
            return 0;
        int received = socketReceive(socketHandle, pending, socketPieceBytes);
        if (received <= 0)
            return -1;
        pendingCount = received;
    }
    int32_t count = std::max(0, std::min(max, pendingCount));
    std::memcpy(out, pending, static_cast<size_t>(count));
    // With 1500 pending and max 500, the other 1000 move to the front for the next call.
    std::memmove(pending, pending + count, static_cast<size_t>(pendingCount - count));
    pendingCount -= count;
    return count;
}

// The bytes go in front of what is pending, so they are read next and in order. A count that does
// not fit is refused with nothing changed.
bool SocketConnection::pushBack(int32_t count, const uint8_t* bytes)
{
    if (count < 0 || count > socketPieceBytes - pendingCount)
        return false;
    std::memmove(pending + count, pending, static_cast<size_t>(pendingCount));
    std::memcpy(pending, bytes, static_cast<size_t>(count));
    pendingCount += count;
    return true;
}

// Reads until the terminator, the limit, a close or silence. A null or empty terminator means no
// search, and a negative limit means no bound.
int32_t SocketConnection::receive(ByteBuffer& target, const char* terminator, int32_t limit, bool reportProgress)
{
    uint64_t lastArrival = tickMilliseconds();
    if (!isConnected())
        return socketNotOpen;
    target.clear();
    int32_t termLen = terminator ? static_cast<int32_t>(std::strlen(terminator)) : 0;
    int32_t scanned = 0;
    bool report = reportProgress && progressCallback;
    if (report)
        progressCallback(0, progressTotal);
    uint8_t piece[socketPieceBytes];
    for (;;) {
        if (limit >= 0 && target.size >= limit)
            return socketOk;  // nothing (more) to read, e.g. an empty body
        if (silentTooLong(lastArrival, timeoutMs))
            return socketTimedOut;
        // A limit of -1 becomes 4294967295 here, so the piece size decides. With limit 2000 and
        // 1500 held, 500 are asked for and later bytes stay pending.
        uint32_t room = static_cast<uint32_t>(limit) - static_cast<uint32_t>(target.size);
        int32_t got = readSome(static_cast<int32_t>(std::min<uint32_t>(socketPieceBytes, room)), piece);
        // A close after some data counts as success, so socketOk does not prove that the
        // terminator or limit was reached.
        if (got < 0)
            return target.size > 0 ? socketOk : socketPeerClosed;
        if (got > 0 && target.append(piece, got) < 0)
            return socketCallFailed;  // the target cannot grow
        if (report)
            progressCallback(static_cast<uint32_t>(target.size), progressTotal);
        if (got > 0)
            lastArrival = tickMilliseconds();
        if (target.size == limit)
            return socketOk;
        if (termLen == 0)
            continue;
        // Starts termLen bytes before the new piece to catch a terminator split across two. With
        // 1500 scanned, 100 new and length 4, i runs from 1496 to 1596.
        for (int32_t i = std::max(0, scanned - termLen); i <= scanned - termLen + got; ++i) {
            if (i + termLen > target.size ||
                std::memcmp(target.data + i, terminator, static_cast<size_t>(termLen)) != 0)
                continue;
            // The surplus, such as the start of a body after its header, returns to pending for
            // the next receive. It came from the latest piece, so it fits. It must be copied
            // before the resize cuts it off.
            pushBack(target.size - i - termLen, target.data + i + termLen);
            target.resize(i + termLen);
            return socketOk;
        }
        scanned += got;
    }
}
