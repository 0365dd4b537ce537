// TLS on a connected socket of platform/sockets.h: the handshake with the
// server's certificate checked against the operating system's trusted roots
// and the host verified (a name against the certificate's DNS names, an IPv4
// address against its IP entries), then encrypted sends and receives.
// Implemented with OpenSSL and the system's CA store in
// platform/posix/tls.cpp (the variables SSL_CERT_FILE and SSL_CERT_DIR name
// another CA file or folder, as for every OpenSSL program) and with Schannel
// through SSPI and the Windows certificate store in platform/win32/tls.cpp.
// There is no way to turn the check off.
//
// Use: tlsStart on a connected socket; tlsSend and tlsReceive as often as
// needed; tlsEnd before the socket is closed (also after a failed start).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/sockets.h"

struct TlsChannel;

enum class TlsStart { ok, certificateRejected, failed };

// Why a certificate was refused, in words the same on every platform.
constexpr const char* tlsExpiredText = "the certificate has expired or is not valid yet";
constexpr const char* tlsWrongHostText = "the certificate is for another host";
constexpr const char* tlsUntrustedText = "the certificate is not from a trusted authority";

// Runs the handshake with hostName (also the name sent to the server and
// checked in the certificate) within timeoutMs.
// On failure reason (reasonCapacity bytes) says why.
TlsStart tlsStart(SocketHandle socket, const char* hostName, uint32_t timeoutMs, TlsChannel** channelOut, char* reason,
                  size_t reasonCapacity);

// Sends count bytes whole within timeoutMs of silence: false when it fails.
bool tlsSend(TlsChannel* channel, const void* bytes, int count, uint32_t timeoutMs);

// Decrypted bytes, at most capacity: the count, 0 when nothing arrived within
// waitMs, -1 when the server closed the connection or it failed.
int tlsReceive(TlsChannel* channel, void* bytes, int capacity, uint32_t waitMs);

// Ends the session and frees the channel; harmless with none.
void tlsEnd(TlsChannel* channel);
