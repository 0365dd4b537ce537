// Schannel implementation of platform/tls.h, through SSPI over the program's
// own socket. Schannel runs the handshake (TLS 1.2); the certificate is then
// checked by the certificate chain engine against the Windows certificate
// store, with the SSL policy for the server's name, so that nothing is
// shipped with the program and the roots stay those Windows keeps current.
#include "platform/tls.h"

#define SECURITY_WIN32
#include <winsock2.h>
#include <windows.h>
#include <schannel.h>
#include <security.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstring>
#include <vector>

// Runs a TLS client session over a socket that the caller has already connected. tlsStart performs
// the handshake and then checks the certificate, and only its ok result means that data may be
// exchanged. Received bytes collect in incoming, decryptIncoming moves their contents to plain,
// and tlsReceive hands plain out from plainStart on. tlsSend cuts data into records of the size
// that the handshake stored in sizes. The two have flags tell tlsEnd which Schannel handles exist,
// so a channel can be ended after a failure at any stage.
struct TlsChannel {
    SocketHandle socket = invalidSocket;
    CredHandle credentials = {};
    CtxtHandle context = {};
    bool haveCredentials = false;
    bool haveContext = false;
    SecPkgContext_StreamSizes sizes = {};
    std::vector<char> incoming;  // received records not yet decrypted
    std::vector<char> plain;     // decrypted bytes not yet handed out
    size_t plainStart = 0;
};

namespace {

constexpr size_t readPieceBytes = 16 * 1024;
constexpr unsigned long contextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                       ISC_REQ_EXTENDED_ERROR | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM;

// Loops because a send may take only part of the bytes. The time-out applies to each wait and not
// to the whole transfer, so a slow peer can make the call last longer than timeoutMs.
bool sendAll(SocketHandle socket, const char* bytes, size_t count, uint32_t timeoutMs)
{
    while (count > 0) {
        if (socketWaitWritable(socket, timeoutMs) <= 0)
            return false;
        int sent = socketSend(socket, bytes, static_cast<int>(count));
        if (sent <= 0)
            return false;
        bytes += sent;
        count -= static_cast<size_t>(sent);
    }
    return true;
}

// Appends what arrives within waitMs: 1 bytes came, 0 nothing came, -1 the
// peer closed or the socket failed.
int receiveMore(TlsChannel& channel, uint32_t waitMs)
{
    int ready = socketWaitReadable(channel.socket, waitMs);
    if (ready <= 0)
        return ready;
    char piece[readPieceBytes];
    int received = socketReceive(channel.socket, piece, sizeof piece);
    if (received <= 0)
        return -1;
    // Appended, not replaced: a record may arrive in several pieces, and Schannel needs it whole.
    channel.incoming.insert(channel.incoming.end(), piece, piece + received);
    return 1;
}

// Sends a handshake message that Schannel produced, if there is one. The buffer was allocated by
// Schannel because of ISC_REQ_ALLOCATE_MEMORY, so it is freed here whether or not the sending
// worked.
bool sendToken(TlsChannel& channel, SecBuffer& token, uint32_t timeoutMs)
{
    bool sent = true;
    if (token.pvBuffer && token.cbBuffer > 0)
        sent = sendAll(channel.socket, static_cast<const char*>(token.pvBuffer), token.cbBuffer, timeoutMs);
    if (token.pvBuffer)
        FreeContextBuffer(token.pvBuffer);
    token.pvBuffer = nullptr;
    return sent;
}

// Keeps only the bytes Schannel left over (an "extra" buffer) for the next step.
void keepExtra(TlsChannel& channel, const SecBuffer& extra)
{
    // The leftover bytes are the tail of the input. With 300 bytes received and 40 extra, the
    // first 260 are erased and the last 40 stay. Another buffer type means that everything was
    // used.
    if (extra.BufferType == SECBUFFER_EXTRA && extra.cbBuffer > 0 && extra.cbBuffer <= channel.incoming.size())
        channel.incoming.erase(channel.incoming.begin(), channel.incoming.end() - extra.cbBuffer);
    else
        channel.incoming.clear();
}

// Exchanges tokens with the server until Schannel reports SEC_E_OK, then reads the record sizes
// that tlsSend needs. Each wait has its own timeoutMs. Success says nothing about the certificate
// yet; checkCertificate does that.
bool handshake(TlsChannel& channel, const char* hostName, uint32_t timeoutMs)
{
    SCHANNEL_CRED settings = {};
    settings.dwVersion = SCHANNEL_CRED_VERSION;
    settings.grbitEnabledProtocols = SP_PROT_TLS1_2_CLIENT;
    // Manual validation makes Schannel leave the server's certificate to checkCertificate. The
    // other flag stops it from choosing a client certificate by itself.
    settings.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
    TimeStamp expiry;
    if (AcquireCredentialsHandleA(nullptr, const_cast<char*>(UNISP_NAME_A), SECPKG_CRED_OUTBOUND, nullptr, &settings,
                                  nullptr, nullptr, &channel.credentials, &expiry) != SEC_E_OK)
        return false;
    channel.haveCredentials = true;
    char* target = const_cast<char*>(hostName);
    bool first = true;
    for (;;) {
        // Built anew in each round, since incoming may have moved or changed its size and Schannel
        // writes its results into these descriptors.
        SecBuffer input[2] = {
            {static_cast<unsigned long>(channel.incoming.size()), SECBUFFER_TOKEN, channel.incoming.data()},
            {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc inputDesc = {SECBUFFER_VERSION, 2, input};
        SecBuffer output = {0, SECBUFFER_TOKEN, nullptr};
        SecBufferDesc outputDesc = {SECBUFFER_VERSION, 1, &output};
        unsigned long given;
        SECURITY_STATUS status = InitializeSecurityContextA(
            &channel.credentials, first ? nullptr : &channel.context, target, contextFlags, 0, 0,
            first ? nullptr : &inputDesc, 0, first ? &channel.context : nullptr, &outputDesc, &given, &expiry);
        // The first call creates the context and later ones continue it. The flag is set only when
        // that creation worked, so tlsEnd does not delete a context that never existed.
        if (first && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED))
            channel.haveContext = true;
        first = false;
        // The message is still cut off: nothing was consumed, so incoming stays as it is and the
        // same step is repeated with more bytes.
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            if (receiveMore(channel, timeoutMs) <= 0)
                return false;
            continue;
        }
        // Sent before the status is judged, because on failure the token can hold the alert that
        // tells the server why.
        if (!sendToken(channel, output, timeoutMs))
            return false;
        if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED)
            return false;
        // Must come before the success return: bytes that follow the last handshake message may
        // already be application data, and decryptIncoming finds them in incoming.
        keepExtra(channel, input[1]);
        if (status == SEC_E_OK)
            return QueryContextAttributesA(&channel.context, SECPKG_ATTR_STREAM_SIZES, &channel.sizes) == SEC_E_OK;
        // Waits only when nothing is left over. The server often sends several messages together,
        // and waiting with one already here could run into the time-out.
        if (channel.incoming.empty() && receiveMore(channel, timeoutMs) <= 0)
            return false;
    }
}

// Maps the policy errors that have a fixed text. For others it returns nullptr, and
// checkCertificate then reports the number.
const char* policyFailureText(DWORD error)
{
    switch (error) {
    case static_cast<DWORD>(CERT_E_EXPIRED):
        return tlsExpiredText;
    case static_cast<DWORD>(CERT_E_CN_NO_MATCH):
        return tlsWrongHostText;
    case static_cast<DWORD>(CERT_E_UNTRUSTEDROOT):
    case static_cast<DWORD>(CERT_E_CHAINING):
    case static_cast<DWORD>(CERT_E_UNTRUSTEDTESTROOT):
        return tlsUntrustedText;
    default:
        return nullptr;
    }
}

// An IPv4 address in the dotted form, as 4 bytes; false for a host name.
bool parseIpv4(const char* text, BYTE address[4])
{
    unsigned parts[4];
    char end;
    if (std::sscanf(text, "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &end) != 4)
        return false;
    for (int i = 0; i < 4; i++) {
        if (parts[i] > 255)
            return false;
        address[i] = static_cast<BYTE>(parts[i]);
    }
    return true;
}

// True when one of the certificate's IP address entries is the address.
bool certificateNamesAddress(PCCERT_CONTEXT certificate, const BYTE address[4])
{
    PCERT_EXTENSION names = CertFindExtension(szOID_SUBJECT_ALT_NAME2, certificate->pCertInfo->cExtension,
                                              certificate->pCertInfo->rgExtension);
    CERT_ALT_NAME_INFO* decoded = nullptr;
    DWORD size = 0;
    // Without the alternative name extension the answer is false; the subject's common name is not
    // consulted for an address.
    if (!names || !CryptDecodeObjectEx(X509_ASN_ENCODING, X509_ALTERNATE_NAME, names->Value.pbData, names->Value.cbData,
                                       CRYPT_DECODE_ALLOC_FLAG, nullptr, &decoded, &size))
        return false;
    bool found = false;
    for (DWORD k = 0; k < decoded->cAltEntry && !found; k++) {
        const CERT_ALT_NAME_ENTRY& entry = decoded->rgAltEntry[k];
        // The length check comes before the comparison, so a 16-byte IPv6 entry can never match on
        // its first 4 bytes.
        found = entry.dwAltNameChoice == CERT_ALT_NAME_IP_ADDRESS && entry.IPAddress.cbData == 4 &&
                std::memcmp(entry.IPAddress.pbData, address, 4) == 0;
    }
    // The flag above made the decoder allocate one block that also holds the entries, so this
    // single call frees them all.
    LocalFree(decoded);
    return found;
}

// The server's certificate checked for the host: nullptr when it is
// accepted, else why not. An address is matched here against the
// certificate's IP entries (not every chain engine does), and the SSL policy
// then checks all the rest; a name is left to the policy.
const char* checkCertificate(TlsChannel& channel, const char* hostName, char* reason, size_t reasonCapacity)
{
    PCCERT_CONTEXT certificate = nullptr;
    if (QueryContextAttributesA(&channel.context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) != SEC_E_OK ||
        !certificate)
        return "the server sent no certificate";
    CERT_CHAIN_PARA chainSettings = {};
    chainSettings.cbSize = sizeof chainSettings;
    // The chain is asked for server authentication, so a certificate issued only for another
    // purpose does not pass.
    LPSTR serverUsage = const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH);
    chainSettings.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    chainSettings.RequestedUsage.Usage.cUsageIdentifier = 1;
    chainSettings.RequestedUsage.Usage.rgpszUsageIdentifier = &serverUsage;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    // The certificate's own store is passed as an additional one, because it holds the
    // intermediate certificates that the server sent along.
    if (!CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chainSettings, 0, nullptr,
                                 &chain)) {
        CertFreeCertificateContext(certificate);
        return tlsUntrustedText;
    }
    // The chain's own verdict first: not every policy check looks at all of it.
    DWORD trust = chain->TrustStatus.dwErrorStatus;
    if (trust != CERT_TRUST_NO_ERROR) {
        CertFreeCertificateChain(chain);
        CertFreeCertificateContext(certificate);
        // The date takes precedence: a chain that is both expired and untrusted is reported as
        // expired.
        return trust & CERT_TRUST_IS_NOT_TIME_VALID ? tlsExpiredText : tlsUntrustedText;
    }
    wchar_t wideName[256] = L"";
    MultiByteToWideChar(CP_UTF8, 0, hostName, -1, wideName, 255);
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA sslSettings = {};
    sslSettings.cbSize = sizeof sslSettings;
    sslSettings.dwAuthType = AUTHTYPE_SERVER;
    sslSettings.pwszServerName = wideName;
    BYTE address[4];
    if (parseIpv4(hostName, address)) {
        if (!certificateNamesAddress(certificate, address)) {
            CertFreeCertificateChain(chain);
            CertFreeCertificateContext(certificate);
            return tlsWrongHostText;
        }
        // Cleared only after the address matched; for a host name the pointer must stay set, or
        // the policy would not compare the name at all.
        sslSettings.pwszServerName = nullptr;  // matched above; the policy checks no name then
    }
    CERT_CHAIN_POLICY_PARA policy = {};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &sslSettings;
    CERT_CHAIN_POLICY_STATUS outcome = {};
    outcome.cbSize = sizeof outcome;
    BOOL checked = CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &outcome);
    CertFreeCertificateChain(chain);
    CertFreeCertificateContext(certificate);
    if (checked && outcome.dwError == 0)
        return nullptr;
    // The status is meaningful only if the policy check itself ran, hence the test of checked here
    // and below.
    const char* known = checked ? policyFailureText(outcome.dwError) : nullptr;
    if (known)
        return known;
    std::snprintf(reason, reasonCapacity, "the certificate is not accepted (error 0x%08lx)",
                  static_cast<unsigned long>(checked ? outcome.dwError : GetLastError()));
    return reason;
}

// Decrypts what has arrived: true when plain bytes or nothing more can come
// of it yet; false when the session ended or failed.
bool decryptIncoming(TlsChannel& channel, bool* needMore)
{
    *needMore = true;
    while (!channel.incoming.empty()) {
        SecBuffer buffers[4] = {
            {static_cast<unsigned long>(channel.incoming.size()), SECBUFFER_DATA, channel.incoming.data()},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc description = {SECBUFFER_VERSION, 4, buffers};
        // Decrypts in place, so the resulting buffers point into incoming. They must be copied out
        // before incoming is shortened.
        SECURITY_STATUS status = DecryptMessage(&channel.context, &description, 0, nullptr);
        if (status == SEC_E_INCOMPLETE_MESSAGE)
            return true;
        if (status != SEC_E_OK)
            return false;  // closed by the server (SEC_I_CONTEXT_EXPIRED) or failed
        std::vector<char> decrypted;
        const SecBuffer* extra = nullptr;
        for (const SecBuffer& b : buffers) {
            if (b.BufferType == SECBUFFER_DATA)
                decrypted.assign(static_cast<char*>(b.pvBuffer), static_cast<char*>(b.pvBuffer) + b.cbBuffer);
            if (b.BufferType == SECBUFFER_EXTRA)
                extra = &b;
        }
        // The extra bytes are the start of the next record. Without them the input held exactly
        // one record and can be dropped.
        if (extra)
            keepExtra(channel, *extra);
        else
            channel.incoming.clear();
        // A record may carry no application data; the loop then goes on with the next one instead
        // of reporting success.
        if (!decrypted.empty()) {
            // Drops what was already handed out. plainStart has to return to 0 with it, or
            // tlsReceive would skip new bytes.
            channel.plain.erase(channel.plain.begin(), channel.plain.begin() + static_cast<long>(channel.plainStart));
            channel.plainStart = 0;
            channel.plain.insert(channel.plain.end(), decrypted.begin(), decrypted.end());
            *needMore = false;
            return true;
        }
    }
    return true;
}

}  // namespace

// Stores the channel in channelOut before anything can fail, so the caller must pass it to tlsEnd
// after every result, not only after ok. reason is filled in for both kinds of failure and left
// alone on success.
TlsStart tlsStart(SocketHandle socket, const char* hostName, uint32_t timeoutMs, TlsChannel** channelOut, char* reason,
                  size_t reasonCapacity)
{
    TlsChannel* channel = new TlsChannel;
    *channelOut = channel;
    channel->socket = socket;
    if (!handshake(*channel, hostName, timeoutMs)) {
        std::snprintf(reason, reasonCapacity, "the secure connection could not be set up");
        return TlsStart::failed;
    }
    if (const char* refused = checkCertificate(*channel, hostName, reason, reasonCapacity)) {
        // checkCertificate may return reason itself, already written; formatting a buffer into
        // itself is undefined, so only the fixed texts are copied.
        if (refused != reason)
            std::snprintf(reason, reasonCapacity, "%s", refused);
        return TlsStart::certificateRejected;
    }
    return TlsStart::ok;
}

// Returns true once all bytes went to the socket; a count of 0 sends nothing. After false some
// records may already have left, so the same data must not simply be sent again on this channel.
bool tlsSend(TlsChannel* channel, const void* bytes, int count, uint32_t timeoutMs)
{
    const char* next = static_cast<const char*>(bytes);
    const SecPkgContext_StreamSizes& sizes = channel->sizes;
    std::vector<char> record(sizes.cbHeader + sizes.cbMaximumMessage + sizes.cbTrailer);
    while (count > 0) {
        // If cbMaximumMessage is 16384, 40000 bytes go out as records of 16384, 16384 and 7232
        // bytes.
        unsigned long piece = static_cast<unsigned long>(count) < sizes.cbMaximumMessage
                                  ? static_cast<unsigned long>(count)
                                  : sizes.cbMaximumMessage;
        std::memcpy(record.data() + sizes.cbHeader, next, piece);
        // The trailer begins right after this piece, not after the largest possible one, so that a
        // short last record has no gap.
        SecBuffer buffers[4] = {{sizes.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
                                {piece, SECBUFFER_DATA, record.data() + sizes.cbHeader},
                                {sizes.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + sizes.cbHeader + piece},
                                {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc description = {SECBUFFER_VERSION, 4, buffers};
        // The record is encrypted in place: header, data and trailer follow
        // each other in the buffer.
        bool sealed = EncryptMessage(&channel->context, 0, &description, 0) == SEC_E_OK;
        if (!sealed) {
            // After a failure the buffer can still hold the caller's plain data.
            SecureZeroMemory(record.data(), record.size());
            return false;
        }
        // The lengths are read back from the descriptors because EncryptMessage may set them
        // smaller, as with a trailer that needs less padding.
        if (!sendAll(channel->socket, record.data(), buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer,
                     timeoutMs))
            return false;
        next += piece;
        count -= static_cast<int>(piece);
    }
    return true;
}

// Returns the number of bytes copied, 0 when no data came in time and -1 when the session ended or
// failed. Bytes already decrypted are handed out first, so a close that follows them shows up only
// in a later call. It waits on the socket at most once.
int tlsReceive(TlsChannel* channel, void* bytes, int capacity, uint32_t waitMs)
{
    for (bool waited = false;; waited = true) {
        size_t available = channel->plain.size() - channel->plainStart;
        if (available > 0) {
            // With 10000 bytes decrypted and a capacity of 4096, three calls return 4096, 4096 and
            // 1808 without touching the socket.
            size_t count = available < static_cast<size_t>(capacity) ? available : static_cast<size_t>(capacity);
            std::memcpy(bytes, channel->plain.data() + channel->plainStart, count);
            channel->plainStart += count;
            return static_cast<int>(count);
        }
        bool needMore;
        // Tried before waiting, since incoming may already hold a complete record from an earlier
        // read.
        if (!decryptIncoming(*channel, &needMore))
            return -1;
        if (!needMore)
            continue;
        // Part of a record came but not all of it. It stays in incoming, and the next call carries
        // on from there.
        if (waited)
            return 0;
        int arrived = receiveMore(*channel, waitMs);
        if (arrived < 0)
            return -1;
        if (arrived == 0)
            return 0;
    }
}

// Accepts null and a channel whose start failed. It frees the Schannel handles and the buffers but
// leaves the socket open, so closing that remains with the caller.
void tlsEnd(TlsChannel* channel)
{
    if (!channel)
        return;
    if (channel->haveContext)
        DeleteSecurityContext(&channel->context);
    if (channel->haveCredentials)
        FreeCredentialsHandle(&channel->credentials);
    // Wipes the whole buffer, including bytes before plainStart that were already handed out.
    if (!channel->plain.empty())
        SecureZeroMemory(channel->plain.data(), channel->plain.size());
    delete channel;
}
