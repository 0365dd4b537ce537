// OpenSSL implementation of platform/tls.h. The trusted roots are OpenSSL's
// default paths (Debian's /etc/ssl/certs, kept by ca-certificates, or the
// file or folder SSL_CERT_FILE and SSL_CERT_DIR name); TLS 1.2 is the oldest
// version accepted. The socket is non-blocking and every wait is a poll.
// OpenSSL is loaded when the first connection needs it, not at every start
// of the program, most of whose commands never download anything.
#include "platform/tls.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <time.h>

// Carries a TLS client session over a socket that is already connected. tlsStart hands out the
// TlsChannel before anything can fail, so tlsEnd has something to free after a failed start too.
// prepareSession fills the channel, the handshake loop drives it, and tlsSend and tlsReceive go on
// with the same session. They reach OpenSSL through the table that sslLibrary fills once, and turn
// its want-read and want-write answers into bounded polls in waitFor. The socket stays the
// caller's and is not closed here.
struct TlsChannel {
    SSL_CTX* context = nullptr;
    SSL* session = nullptr;
    int socket = -1;
};

namespace {

// The calls of libssl (and of libcrypto beneath it) that this file makes.
struct SslLibrary {
    // decltype takes each pointer's type from the OpenSSL headers without referring to the
    // function itself, so the program needs no link to libssl.
    decltype(&TLS_client_method) clientMethod;
    decltype(&SSL_CTX_new) contextNew;
    decltype(&SSL_CTX_ctrl) contextControl;
    decltype(&SSL_CTX_set_default_verify_paths) defaultVerifyPaths;
    decltype(&SSL_CTX_set_verify) setVerify;
    decltype(&SSL_CTX_free) contextFree;
    decltype(&SSL_new) sessionNew;
    decltype(&SSL_set_fd) setFd;
    decltype(&SSL_get0_param) parameters;
    decltype(&SSL_ctrl) sessionControl;
    decltype(&SSL_set1_host) setHost;
    decltype(&SSL_connect) connect;
    decltype(&SSL_get_error) getError;
    decltype(&SSL_get_verify_result) verifyResult;
    decltype(&SSL_write) write;
    decltype(&SSL_read) read;
    decltype(&SSL_shutdown) shutdown;
    decltype(&SSL_free) sessionFree;
    decltype(&ERR_clear_error) clearError;
    decltype(&ERR_peek_error) peekError;
    decltype(&ERR_reason_error_string) reasonText;
    decltype(&X509_VERIFY_PARAM_set1_ip_asc) setIp;
    decltype(&X509_verify_cert_error_string) verifyText;
};

// The cast to the field's type is unchecked: the name passed in must be that of the function the
// field was declared from.
template <typename Function>
bool bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loaded once, on first use, for the life of the process; null when the
// library or one of its calls is missing.
const SslLibrary* sslLibrary()
{
    // The static's initialiser runs once even when threads race to it, and a null result is kept
    // as well, so a failed load is not tried again.
    static const SslLibrary* loaded = []() -> const SslLibrary* {
        static SslLibrary calls;
        // dlsym on this handle also searches the libraries libssl depends on, which is how the
        // ERR_ and X509_ calls of libcrypto are found.
        void* library = dlopen("libssl.so.3", RTLD_NOW | RTLD_LOCAL);
        bool bound =
            library && bind(library, "TLS_client_method", calls.clientMethod) &&
            bind(library, "SSL_CTX_new", calls.contextNew) && bind(library, "SSL_CTX_ctrl", calls.contextControl) &&
            bind(library, "SSL_CTX_set_default_verify_paths", calls.defaultVerifyPaths) &&
            bind(library, "SSL_CTX_set_verify", calls.setVerify) && bind(library, "SSL_CTX_free", calls.contextFree) &&
            bind(library, "SSL_new", calls.sessionNew) && bind(library, "SSL_set_fd", calls.setFd) &&
            bind(library, "SSL_get0_param", calls.parameters) && bind(library, "SSL_ctrl", calls.sessionControl) &&
            bind(library, "SSL_set1_host", calls.setHost) && bind(library, "SSL_connect", calls.connect) &&
            bind(library, "SSL_get_error", calls.getError) &&
            bind(library, "SSL_get_verify_result", calls.verifyResult) && bind(library, "SSL_write", calls.write) &&
            bind(library, "SSL_read", calls.read) && bind(library, "SSL_shutdown", calls.shutdown) &&
            bind(library, "SSL_free", calls.sessionFree) && bind(library, "ERR_clear_error", calls.clearError) &&
            bind(library, "ERR_peek_error", calls.peekError) &&
            bind(library, "ERR_reason_error_string", calls.reasonText) &&
            bind(library, "X509_VERIFY_PARAM_set1_ip_asc", calls.setIp) &&
            bind(library, "X509_verify_cert_error_string", calls.verifyText);
        // A partly filled table is never handed out, so callers test one pointer and no single
        // field.
        return bound ? &calls : nullptr;
    }();
    return loaded;
}

// The monotonic clock keeps timeouts right when the system time is changed; only differences
// between two readings mean anything.
uint64_t nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec / 1000000);
}

// Waits for what OpenSSL asked for: true when the socket is ready in time.
bool waitFor(int socket, int sslError, uint32_t milliseconds)
{
    // The direction follows OpenSSL's answer, not the caller's operation, since a TLS write may
    // first have to read and the reverse.
    pollfd entry = {socket, static_cast<short>(sslError == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
    int ready;
    do {
        ready = poll(&entry, 1, static_cast<int>(milliseconds));
    } while (ready < 0 && errno == EINTR);
    // A broken or hung-up connection also counts as ready; the OpenSSL call that follows then
    // reports the error.
    return ready > 0;
}

bool isIpv4Address(const char* host)
{
    in_addr address;
    return inet_pton(AF_INET, host, &address) == 1;
}

const char* verifyFailureText(const SslLibrary& ssl, long result)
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
        return ssl.verifyText(result);
    }
}

// The session set up to check the certificate and the host.
// (SSL_CTX_set_min_proto_version and SSL_set_tlsext_host_name are macros
// over the two control calls.)
bool prepareSession(const SslLibrary& ssl, TlsChannel& channel, const char* hostName)
{
    // Context and session go into the channel as soon as they exist, so an early return here
    // leaves their release to tlsEnd.
    channel.context = ssl.contextNew(ssl.clientMethod());
    if (!channel.context ||
        !ssl.contextControl(channel.context, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr) ||
        !ssl.defaultVerifyPaths(channel.context))
        return false;
    // Without SSL_VERIFY_PEER a client handshake would complete even with a certificate that fails
    // the check.
    ssl.setVerify(channel.context, SSL_VERIFY_PEER, nullptr);
    channel.session = ssl.sessionNew(channel.context);
    if (!channel.session || !ssl.setFd(channel.session, channel.socket))
        return false;
    if (isIpv4Address(hostName))
        return ssl.setIp(ssl.parameters(channel.session), hostName) == 1;
    // The name is set twice: the first call only tells the server which certificate to present,
    // the second makes OpenSSL compare the certificate with it.
    return ssl.sessionControl(channel.session, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                              const_cast<char*>(hostName)) == 1 &&
           ssl.setHost(channel.session, hostName) == 1;
}

}  // namespace

TlsStart tlsStart(SocketHandle socket, const char* hostName, uint32_t timeoutMs, TlsChannel** channelOut, char* reason,
                  size_t reasonCapacity)
{
    TlsChannel* channel = new TlsChannel;
    *channelOut = channel;
    channel->socket = static_cast<int>(socket);
    const SslLibrary* library = sslLibrary();
    if (!library) {
        std::snprintf(reason, reasonCapacity, "TLS cannot be set up (libssl.so.3 cannot be loaded)");
        return TlsStart::failed;
    }
    const SslLibrary& ssl = *library;
    int flags = fcntl(channel->socket, F_GETFL, 0);
    // getError looks at the thread's error queue, so an entry left by earlier work could be taken
    // for a failure of this session.
    ssl.clearError();
    if (flags < 0 || fcntl(channel->socket, F_SETFL, flags | O_NONBLOCK) < 0 ||
        !prepareSession(ssl, *channel, hostName)) {
        std::snprintf(reason, reasonCapacity, "TLS cannot be set up");
        return TlsStart::failed;
    }
    // One time budget covers the whole handshake, however many waits it takes.
    uint64_t start = nowMs();
    for (;;) {
        int done = ssl.connect(channel->session);
        if (done == 1)
            return TlsStart::ok;
        int error = ssl.getError(channel->session, done);
        bool waiting = error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
        uint64_t spent = nowMs() - start;
        // With timeoutMs 10000 and 4000 spent, the wait is at most 6000. Testing spent first keeps
        // the subtraction from wrapping round. After the wait, connect resumes where it stopped.
        if (waiting && spent < timeoutMs && waitFor(channel->socket, error, static_cast<uint32_t>(timeoutMs - spent)))
            continue;
        // The certificate's verdict comes first because it is more precise than the queued error.
        // It is still X509_V_OK when the handshake ended before any certificate was checked.
        long verified = ssl.verifyResult(channel->session);
        if (verified != X509_V_OK) {
            std::snprintf(reason, reasonCapacity, "%s", verifyFailureText(ssl, verified));
            return TlsStart::certificateRejected;
        }
        unsigned long detail = ssl.peekError();
        std::snprintf(reason, reasonCapacity, "%s",
                      waiting  ? "no answer in time"
                      : detail ? ssl.reasonText(detail)
                               : "the server ended the connection");
        return TlsStart::failed;
    }
}

// A channel exists only once tlsStart found the library.
bool tlsSend(TlsChannel* channel, const void* bytes, int count, uint32_t timeoutMs)
{
    const SslLibrary& ssl = *sslLibrary();
    const char* next = static_cast<const char*>(bytes);
    // The limit runs from the last successful write, not from the start of the call.
    uint64_t lastProgress = nowMs();
    while (count > 0) {
        ssl.clearError();
        // When the write has to wait, next and count stay unchanged, because OpenSSL requires a
        // retry to repeat the same arguments.
        int sent = ssl.write(channel->session, next, count);
        if (sent > 0) {
            next += sent;
            count -= sent;
            lastProgress = nowMs();
            continue;
        }
        int error = ssl.getError(channel->session, sent);
        uint64_t spent = nowMs() - lastProgress;
        if ((error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) || spent >= timeoutMs ||
            !waitFor(channel->socket, error, static_cast<uint32_t>(timeoutMs - spent)))
            return false;
    }
    return true;
}

int tlsReceive(TlsChannel* channel, void* bytes, int capacity, uint32_t waitMs)
{
    const SslLibrary& ssl = *sslLibrary();
    // At most two reads and one wait. Reading comes before polling because decrypted bytes may
    // already lie inside OpenSSL, where poll cannot see them. If the wait ends with only part of a
    // record, the second read yields nothing and the result is 0, possibly before waitMs is over.
    for (bool waited = false;; waited = true) {
        ssl.clearError();
        int received = ssl.read(channel->session, bytes, capacity);
        if (received > 0)
            return received;
        int error = ssl.getError(channel->session, received);
        // The server's orderly close and a real error both end here as -1.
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
    const SslLibrary* ssl = sslLibrary();
    if (ssl && channel->session) {
        ssl->clearError();
        // Called once, this sends the closing notice without waiting for the server's own, which
        // is why the socket must still be open.
        ssl->shutdown(channel->session);
        ssl->sessionFree(channel->session);
    }
    if (ssl && channel->context)
        ssl->contextFree(channel->context);
    // A shutdown that fails, as after an unfinished handshake, may queue errors; they must not
    // reach the thread's next OpenSSL call.
    if (ssl)
        ssl->clearError();
    delete channel;
}
