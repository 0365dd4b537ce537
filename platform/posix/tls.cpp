// OpenSSL implementation of platform/tls.h. The trusted roots are OpenSSL's
// default paths (Debian's /etc/ssl/certs, kept by ca-certificates, or the
// file or folder SSL_CERT_FILE and SSL_CERT_DIR name); TLS 1.2 is the oldest
// version accepted. The socket is non-blocking and every wait is a poll.
#include "platform/tls.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <time.h>

struct TlsChannel {
    SSL_CTX* context = nullptr;
    SSL* session = nullptr;
    int socket = -1;
};

namespace {

uint64_t nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec / 1000000);
}

// Waits for what OpenSSL asked for: true when the socket is ready in time.
bool waitFor(int socket, int sslError, uint32_t milliseconds)
{
    pollfd entry = {socket, static_cast<short>(sslError == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
    int ready;
    do {
        ready = poll(&entry, 1, static_cast<int>(milliseconds));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

bool isIpv4Address(const char* host)
{
    in_addr address;
    return inet_pton(AF_INET, host, &address) == 1;
}

const char* verifyFailureText(long result)
{
    switch (result) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return tlsExpiredText;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return tlsWrongHostText;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return tlsUntrustedText;
    default:
        return X509_verify_cert_error_string(result);
    }
}

// The session set up to check the certificate and the host.
bool prepareSession(TlsChannel& channel, const char* hostName)
{
    channel.context = SSL_CTX_new(TLS_client_method());
    if (!channel.context || !SSL_CTX_set_min_proto_version(channel.context, TLS1_2_VERSION) ||
        !SSL_CTX_set_default_verify_paths(channel.context))
        return false;
    SSL_CTX_set_verify(channel.context, SSL_VERIFY_PEER, nullptr);
    channel.session = SSL_new(channel.context);
    if (!channel.session || !SSL_set_fd(channel.session, channel.socket))
        return false;
    if (isIpv4Address(hostName))
        return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(channel.session), hostName) == 1;
    return SSL_set_tlsext_host_name(channel.session, hostName) == 1 && SSL_set1_host(channel.session, hostName) == 1;
}

}  // namespace

TlsStart tlsStart(SocketHandle socket, const char* hostName, uint32_t timeoutMs, TlsChannel** channelOut, char* reason,
                  size_t reasonCapacity)
{
    TlsChannel* channel = new TlsChannel;
    *channelOut = channel;
    channel->socket = static_cast<int>(socket);
    int flags = fcntl(channel->socket, F_GETFL, 0);
    ERR_clear_error();
    if (flags < 0 || fcntl(channel->socket, F_SETFL, flags | O_NONBLOCK) < 0 || !prepareSession(*channel, hostName)) {
        std::snprintf(reason, reasonCapacity, "TLS cannot be set up");
        return TlsStart::failed;
    }
    uint64_t start = nowMs();
    for (;;) {
        int done = SSL_connect(channel->session);
        if (done == 1)
            return TlsStart::ok;
        int error = SSL_get_error(channel->session, done);
        bool waiting = error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
        uint64_t spent = nowMs() - start;
        if (waiting && spent < timeoutMs && waitFor(channel->socket, error, static_cast<uint32_t>(timeoutMs - spent)))
            continue;
        long verified = SSL_get_verify_result(channel->session);
        if (verified != X509_V_OK) {
            std::snprintf(reason, reasonCapacity, "%s", verifyFailureText(verified));
            return TlsStart::certificateRejected;
        }
        unsigned long detail = ERR_peek_error();
        std::snprintf(reason, reasonCapacity, "%s",
                      waiting  ? "no answer in time"
                      : detail ? ERR_reason_error_string(detail)
                               : "the server ended the connection");
        return TlsStart::failed;
    }
}

bool tlsSend(TlsChannel* channel, const void* bytes, int count, uint32_t timeoutMs)
{
    const char* next = static_cast<const char*>(bytes);
    uint64_t lastProgress = nowMs();
    while (count > 0) {
        ERR_clear_error();
        int sent = SSL_write(channel->session, next, count);
        if (sent > 0) {
            next += sent;
            count -= sent;
            lastProgress = nowMs();
            continue;
        }
        int error = SSL_get_error(channel->session, sent);
        uint64_t spent = nowMs() - lastProgress;
        if ((error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) || spent >= timeoutMs ||
            !waitFor(channel->socket, error, static_cast<uint32_t>(timeoutMs - spent)))
            return false;
    }
    return true;
}

int tlsReceive(TlsChannel* channel, void* bytes, int capacity, uint32_t waitMs)
{
    for (bool waited = false;; waited = true) {
        ERR_clear_error();
        int received = SSL_read(channel->session, bytes, capacity);
        if (received > 0)
            return received;
        int error = SSL_get_error(channel->session, received);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
            return -1;
        if (waited || !waitFor(channel->socket, error, waitMs))
            return 0;
    }
}

void tlsEnd(TlsChannel* channel)
{
    if (!channel)
        return;
    if (channel->session) {
        ERR_clear_error();
        SSL_shutdown(channel->session);
        SSL_free(channel->session);
    }
    if (channel->context)
        SSL_CTX_free(channel->context);
    ERR_clear_error();
    delete channel;
}
