// HTTP/1.0 requests (net/http_client.h). The request text is built in 1040
// bytes from header lines of at most 260 bytes each; the answer's header is
// read up to its blank line within maxHeaderBytes, and each value taken from
// it (Location, Last-Modified, Content-Length) is checked against the buffer
// or bound it goes into before it is used. Platform-independent.
#include "net/http_client.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/status_report.h"
#include "platform/new_file.h"
#include "settings/preferences.h"

const char* connectionTestUrl = "http://www.example.com/";
int32_t connectionTestPort = 80;

namespace {

constexpr const char* headerEnd = "\r\n\r\n";
constexpr int headerEndLength = 4;
constexpr int32_t unboundedBodyPiece = 1024;

// Secrets are wiped from buffers that held them, so that no copy lingers.
void wipe(void* bytes, size_t count)
{
    volatile uint8_t* p = static_cast<volatile uint8_t*>(bytes);
    while (count-- > 0)
        *p++ = 0;
}

// Copies a text into a buffer of capacity bytes; false (and an empty
// buffer) when it does not fit whole.
bool copyWhole(char* to, size_t capacity, const char* from, size_t length)
{
    if (length >= capacity) {
        to[0] = '\0';
        return false;
    }
    std::memcpy(to, from, length);
    to[length] = '\0';
    return true;
}

bool copyWhole(char* to, size_t capacity, const char* from)
{
    return copyWhole(to, capacity, from, std::strlen(from));
}

// snprintf into a buffer; false when the text did not fit whole.
bool formatWhole(char* to, size_t capacity, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(to, capacity, format, arguments);
    va_end(arguments);
    return length >= 0 && static_cast<size_t>(length) < capacity;
}

// Appends a text; false (the buffer keeps its old text) when it does not fit.
bool appendWhole(char* to, size_t capacity, const char* text)
{
    size_t used = std::strlen(to);
    return copyWhole(to + used, capacity - used, text);
}

bool startsWithIgnoringCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix)))
            return false;
    return true;
}

// A leading decimal number as the C library reads one (white space, sign,
// digits), limited to the 32-bit range; 0 when there is none.
int32_t leadingNumber(const char* text)
{
    long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The status number of a response header (after "HTTP/1.x ").
int32_t statusOf(const ByteBuffer& header)
{
    return header.size > 9 ? leadingNumber(reinterpret_cast<const char*>(header.data) + 9) : 0;
}

// Control characters in a URL would end the request line early and let the
// rest of the URL pose as header lines of the request.
bool hasControlCharacters(const char* text)
{
    for (; *text; ++text) {
        unsigned char c = static_cast<unsigned char>(*text);
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

// "Basic " credentials line: name + ": Basic " + Base64 of "user:password".
bool basicAuthorizationLine(char* line, const char* fieldName, const char* userName, const char* password)
{
    char pair[2 * httpTextCapacity + 2];
    bool fits = formatWhole(pair, sizeof pair, "%s:%s", userName, password);
    std::string token = fits ? encodeBase64(reinterpret_cast<const uint8_t*>(pair), std::strlen(pair)) : "";
    wipe(pair, sizeof pair);
    fits = fits && formatWhole(line, httpTextCapacity, "%s: Basic %s\r\n", fieldName, token.c_str());
    wipe(token.data(), token.size());
    if (!fits)
        line[0] = '\0';
    return fits;
}

// The header just received is whole only when it ends with its blank line.
bool endsWithHeaderEnd(const ByteBuffer& header)
{
    return header.size >= headerEndLength &&
           std::memcmp(header.data + header.size - headerEndLength, headerEnd, headerEndLength) == 0;
}

// Receives a header up to its blank line, within the bound, as a text.
int32_t receiveHeader(SocketConnection& connection, ByteBuffer& target, int32_t maxBytes)
{
    if (connection.receive(target, headerEnd, maxBytes, false) != socketOk || !endsWithHeaderEnd(target))
        return httpReceiveFailed;
    uint8_t zero = 0;
    return target.append(&zero, 1) >= 0 ? httpOk : httpReceiveFailed;
}

// The received header as a zero-terminated text.
const char* headerText(const ByteBuffer& header)
{
    return reinterpret_cast<const char*>(header.data);
}

// The host of a URL's "host[:port]" text into name; a port after the last
// colon, 1..65535, replaces the one given (a URL without one is fetched from
// the client's serverPort). False for a name too long or a port that is not
// a number in range.
bool splitHostPort(const char* text, size_t length, char* name, size_t nameCapacity, int32_t* port)
{
    const void* found = std::memchr(text, ':', length);
    if (!found)
        return copyWhole(name, nameCapacity, text, length);
    const char* colon = static_cast<const char*>(found);
    const char* digits = colon + 1;
    size_t digitCount = length - static_cast<size_t>(digits - text);
    if (digitCount == 0 || digitCount > 5)
        return false;
    int32_t value = 0;
    for (size_t k = 0; k < digitCount; k++) {
        if (digits[k] < '0' || digits[k] > '9')
            return false;
        value = value * 10 + (digits[k] - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    *port = value;
    return copyWhole(name, nameCapacity, text, static_cast<size_t>(colon - text));
}

// The words for a transport failure of a connection attempt.
const char* connectFailureText(int32_t socketResult)
{
    switch (socketResult) {
    case socketHostNotFound:
        return "name not found";
    case socketConnectFailed:
        return "connection refused";
    case socketTimedOut:
        return "timed out";
    default:
        return "no connection";
    }
}

void reportDownloadProgress(uint32_t received, uint32_t total)
{
    if (total != 0)
        reportStatus(nullptr, static_cast<int32_t>(static_cast<uint64_t>(received) * 100 / total));
}

}  // namespace

bool headerFieldValue(const char* header, const char* name, const char** value, size_t* length)
{
    for (const char* line = std::strstr(header, "\r\n"); line; line = std::strstr(line, "\r\n")) {
        line += 2;
        if (!startsWithIgnoringCase(line, name))
            continue;
        const char* start = line + std::strlen(name);
        while (*start == ' ' || *start == '\t')
            ++start;
        const char* end = std::strchr(start, '\r');
        if (!end)
            end = start + std::strlen(start);
        while (end > start && (end[-1] == ' ' || end[-1] == '\t'))
            --end;
        *value = start;
        *length = static_cast<size_t>(end - start);
        return true;
    }
    return false;
}

HttpClient::HttpClient()
{
    response.reserve(4096);
}

HttpClient::~HttpClient()
{
    connection.close();
    wipe(proxyPassword, sizeof proxyPassword);
}

void HttpClient::setProxy(bool useTunnel, const char* host, int32_t port, const char* userName, const char* password)
{
    tunnel = useTunnel ? 1 : 0;
    copyWhole(proxyHost, sizeof proxyHost, host ? host : "");
    proxyPort = port;
    copyWhole(proxyUserName, sizeof proxyUserName, userName ? userName : "");
    copyWhole(proxyPassword, sizeof proxyPassword, password ? password : "");
}

void HttpClient::enableProgress()
{
    connection.progressCallback = reportDownloadProgress;
    connection.progressTotal = 0;
}

int32_t HttpClient::connectTo(const char* host, int32_t port, int32_t failure)
{
    int32_t connected = connection.connect(host, port);
    if (connected == socketOk)
        return httpOk;
    formatWhole(failureDetail, sizeof failureDetail, "%s:%d: %s", host, static_cast<int>(port),
                connectFailureText(connected));
    return failure;
}

int32_t HttpClient::openTunnel(int32_t port)
{
    char authorization[httpTextCapacity] = "";
    if (proxyUserName[0] && !basicAuthorizationLine(authorization, "Proxy-Authorization", proxyUserName, proxyPassword))
        return httpProxyConnectFailed;
    char request[httpTextCapacity];
    bool fits = formatWhole(request, sizeof request, "CONNECT %s:%d HTTP/1.0\r\n%s\r\n", serverHost,
                            static_cast<int>(port), authorization);
    wipe(authorization, sizeof authorization);
    int32_t sent = fits ? connection.sendText(request) : socketCallFailed;
    wipe(request, sizeof request);
    if (sent != socketOk)
        return httpProxyConnectFailed;
    if (receiveHeader(connection, response, maxHeaderBytes) != httpOk)
        return httpReceiveFailed;
    int32_t status = statusOf(response);
    if (status == 200)
        return httpOk;
    return status == 401 || status == 407 ? httpProxyAuthorization : httpProxyConnectFailed;
}

int32_t HttpClient::openConnection(const char* host)
{
    failureDetail[0] = '\0';
    const char* start = std::strstr(host, "//");
    start = start ? start + 2 : host;
    const char* slash = std::strchr(start, '/');
    size_t length = slash ? static_cast<size_t>(slash - start) : std::strlen(start);
    int32_t port = secure ? secureServerPort : serverPort;
    if (!splitHostPort(start, length, serverHost, sizeof serverHost, &port))
        return httpBadUrl;
    int32_t result;
    if (proxyHost[0] == '\0')
        result = connectTo(serverHost, port, httpServerConnectFailed);
    else {
        result = connectTo(proxyHost, proxyPort, httpProxyConnectFailed);
        // A plain proxy fetches http URLs itself; an https one goes through
        // a tunnel, so that the proxy never sees the request.
        if (result == httpOk && (tunnel || secure))
            result = openTunnel(port);
    }
    if (result != httpOk || !secure)
        return result;
    int32_t started = connection.startTls(serverHost);
    if (started == socketOk)
        return httpOk;
    formatWhole(failureDetail, sizeof failureDetail, "%s: %s", serverHost, connection.tlsFailure);
    return started == socketCertificateRejected ? httpCertificateRejected : httpSecureConnectionFailed;
}

int32_t HttpClient::get(const char* url, bool reportProgress, const char* userName, const char* password,
                        char* lastModified, bool newConnection)
{
    if (!newConnection) {
        redirectsFollowed = 0;
        originOf(url, credentialOrigin);
    }
    char location[httpUrlCapacity] = "";
    int32_t result = exchange(url, reportProgress, userName, password, lastModified, location);
    // The one place where a request's connection ends, whatever happened.
    connection.close();
    if (result != redirectFollows)
        return result;
    if (redirectsFollowed >= maxRedirects)
        return httpBadRedirection;
    ++redirectsFollowed;
    return get(location, reportProgress, userName, password, lastModified, true);
}

int32_t HttpClient::exchange(const char* url, bool reportProgress, const char* userName, const char* password,
                             char* lastModified, char* location)
{
    char host[httpTextCapacity];
    char target[httpUrlCapacity];
    int32_t result = takeUrl(url, host, target);
    // A redirect to another scheme, host or port gets no credentials.
    char origin[httpTextCapacity];
    originOf(url, origin);
    if (std::strcmp(origin, credentialOrigin) != 0)
        userName = password = "";
    // The whole request is built before connecting: what does not fit ends
    // the request as a bad URL, without a connection.
    char request[httpUrlCapacity];
    if (result == httpOk)
        result = buildRequest(target, host, userName, password, lastModified, request);
    if (result == httpOk)
        result = openConnection(host);
    if (result == httpOk && connection.sendText(request) != socketOk)
        result = httpSendFailed;
    wipe(request, sizeof request);
    if (result == httpOk)
        result = receiveHeader(connection, response, maxHeaderBytes);
    if (result == httpOk)
        result = statusResult(statusOf(response), location);
    if (result != httpOk)
        return result;
    if (lastModified)
        keepLastModified(lastModified);
    return readBody(reportProgress);
}

int32_t HttpClient::takeUrl(const char* url, char* host, char* target)
{
    if (!copyWhole(requestUrl, sizeof requestUrl, url) || hasControlCharacters(url))
        return httpBadUrl;
    const char* hostStart = std::strstr(url, "//");
    if (!hostStart)
        return httpBadUrl;
    secure = startsWithIgnoringCase(url, "https://");
    hostStart += 2;
    size_t hostLength = std::strcspn(hostStart, "/\r");
    if (!copyWhole(host, httpTextCapacity, hostStart, hostLength))
        return httpBadUrl;
    // A plain proxy takes the whole URL; a server, directly or through a
    // tunnel, takes the path.
    bool throughProxy = proxyHost[0] != '\0' && !tunnel && !secure;
    const char* path = hostStart + hostLength;
    return copyWhole(target, httpUrlCapacity, throughProxy ? url : *path ? path : "/") ? httpOk : httpBadUrl;
}

void HttpClient::originOf(const char* url, char* origin) const
{
    origin[0] = '\0';
    const char* hostStart = std::strstr(url, "//");
    if (!hostStart)
        return;
    bool https = startsWithIgnoringCase(url, "https://");
    hostStart += 2;
    size_t length = std::strcspn(hostStart, "/\r");
    char name[httpTextCapacity];
    int32_t port = https ? secureServerPort : serverPort;
    if (!splitHostPort(hostStart, length, name, sizeof name, &port))
        return;
    for (char* c = name; *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    formatWhole(origin, httpTextCapacity, "%s://%s:%d", https ? "https" : "http", name, static_cast<int>(port));
}

int32_t HttpClient::buildRequest(const char* target, const char* host, const char* userName, const char* password,
                                 const char* lastModified, char* request)
{
    char line[httpTextCapacity];
    bool fits = formatWhole(request, httpUrlCapacity, "GET %s HTTP/1.0\r\n", target);
    if (fits && userName && userName[0]) {
        fits = basicAuthorizationLine(line, "Authorization", userName, password ? password : "") &&
               appendWhole(request, httpUrlCapacity, line);
        wipe(line, sizeof line);
    }
    fits = fits && formatWhole(line, sizeof line, "Host: %s\r\n", host) && appendWhole(request, httpUrlCapacity, line);
    // The date buffer may come from a damaged settings file: it is read
    // only within its 260 bytes. A server that sent no date gets none.
    if (fits && lastModified && lastModified[0])
        fits = strnlen(lastModified, httpTextCapacity) < httpTextCapacity &&
               formatWhole(line, sizeof line, "If-Modified-Since: %s\r\n", lastModified) &&
               appendWhole(request, httpUrlCapacity, line);
    fits = fits && appendWhole(request, httpUrlCapacity, "\r\n");
    if (fits)
        return httpOk;
    wipe(request, httpUrlCapacity);
    return httpBadUrl;
}

int32_t HttpClient::statusResult(int32_t status, char* location)
{
    if (status == 304 || status == 400 || status == 401 || status == 403 || status == 404)
        return status;
    if (status >= 500)
        return httpServerError;
    if (status >= 300 && status <= 499) {
        const char* value;
        size_t length;
        bool found = headerFieldValue(headerText(response), "Location:", &value, &length) &&
                     copyWhole(location, httpUrlCapacity, value, length);
        return found ? redirectFollows : httpBadRedirection;
    }
    return httpOk;
}

void HttpClient::keepLastModified(char* lastModified)
{
    const char* value;
    size_t length;
    // A date too long to be sent back in the next request's
    // If-Modified-Since line is not kept: the next request then asks for
    // the resource without a date.
    constexpr size_t longestDate = httpTextCapacity - sizeof("If-Modified-Since: \r\n");
    if (headerFieldValue(headerText(response), "Last-Modified:", &value, &length) &&
        !copyWhole(lastModified, longestDate + 1, value, length))
        lastModified[0] = '\0';
}

int32_t HttpClient::readBody(bool reportProgress)
{
    const char* value;
    size_t length;
    if (headerFieldValue(headerText(response), "Content-Length:", &value, &length)) {
        int32_t bodyLength = leadingNumber(value);
        if (bodyLength < 0 || bodyLength > maxBodyBytes || !response.reserve(bodyLength))
            return httpReceiveFailed;
        connection.progressTotal = static_cast<uint32_t>(bodyLength);
        int32_t received = connection.receive(response, nullptr, bodyLength, reportProgress);
        // A body cut short by the server closing the connection is not whole.
        return received == socketOk && response.size == bodyLength ? httpOk : httpReceiveFailed;
    }

    // No length: the body ends when the server closes the connection or
    // falls silent for the time-out. The piece that was being read when it
    // fell silent belongs to the body too.
    response.release();
    ByteBuffer piece;
    piece.reserve(unboundedBodyPiece);
    for (bool more = true; more;) {
        more = connection.receive(piece, nullptr, unboundedBodyPiece, false) == socketOk;
        if (piece.size > maxBodyBytes - response.size)
            return httpReceiveFailed;
        if (piece.size > 0 && response.append(piece.data, piece.size) < 0)
            return httpReceiveFailed;
    }
    return httpOk;
}

void applyProxyPreferences(HttpClient& client, const Preferences& prefs)
{
    if (prefs.proxyMode != 1)
        return;
    char host[sizeof prefs.proxyHost + 1], userName[sizeof prefs.proxyUserName + 1],
        password[sizeof prefs.proxyPassword + 1];
    // The record's texts are copied bounded: a full field may lack its zero.
    copyWhole(host, sizeof host, prefs.proxyHost, strnlen(prefs.proxyHost, sizeof prefs.proxyHost));
    copyWhole(userName, sizeof userName, prefs.proxyUserName, strnlen(prefs.proxyUserName, sizeof prefs.proxyUserName));
    copyWhole(password, sizeof password, prefs.proxyPassword, strnlen(prefs.proxyPassword, sizeof prefs.proxyPassword));
    client.setProxy(prefs.proxySslTunnel != 0, host, prefs.proxyPort, prefs.proxyNeedsAuth ? userName : nullptr,
                    password);
    wipe(password, sizeof password);
}

int32_t downloadWith(HttpClient& client, char* url, const char* targetFile, int32_t urlCapacity, const char* userName,
                     const char* password, char* lastModified, bool rememberUrl)
{
    reportStatus("Downloading...", 0);
    client.enableProgress();
    bool urlEnds =
        urlCapacity <= 0 || strnlen(url, static_cast<size_t>(urlCapacity)) < static_cast<size_t>(urlCapacity);
    int32_t result = urlEnds ? client.get(url, true, userName, password, lastModified, false) : httpBadUrl;
    if (targetFile && result == httpOk) {
        int64_t written = writeNewFile(targetFile, client.response.data, static_cast<uint32_t>(client.response.size));
        if (written < 0)
            result = httpFileCreateFailed;
        else if (written < client.response.size)
            result = httpFileWriteShort;
    }
    if (client.reportsOutcome)
        reportStatus(downloadStatusText(result, client.failureDetail).c_str(), 0);
    // The final URL is kept only when it fits whole: a cut one would be
    // stored for good.
    size_t finalLength = std::strlen(client.requestUrl);
    if (urlCapacity > 0 && rememberUrl && (result == httpOk || result == httpNotModified) &&
        finalLength < static_cast<size_t>(urlCapacity))
        std::memcpy(url, client.requestUrl, finalLength + 1);
    return result;
}

int32_t download(char* url, const char* targetFile, int32_t urlCapacity, const char* userName, const char* password,
                 char* lastModified, bool rememberUrl)
{
    HttpClient client;
    applyProxyPreferences(client, preferences);
    return downloadWith(client, url, targetFile, urlCapacity, userName, password, lastModified, rememberUrl);
}

int32_t downloadKeepingOutcome(char* url, const char* targetFile, int32_t urlCapacity, const char* userName,
                               const char* password, char* lastModified, bool rememberUrl, std::string* outcomeText)
{
    HttpClient client;
    applyProxyPreferences(client, preferences);
    client.reportsOutcome = false;
    int32_t result = downloadWith(client, url, targetFile, urlCapacity, userName, password, lastModified, rememberUrl);
    *outcomeText = downloadStatusText(result, client.failureDetail);
    return result;
}

int32_t testConnection()
{
    char url[httpUrlCapacity];
    copyWhole(url, sizeof url, connectionTestUrl);
    HttpClient client;
    client.serverPort = connectionTestPort;
    applyProxyPreferences(client, preferences);
    return downloadWith(client, url, nullptr, 0, "", "", nullptr, false);
}

std::string encodeBase64(const uint8_t* bytes, size_t length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < length)
            group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < length)
            group |= bytes[i + 2];
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += i + 1 < length ? alphabet[(group >> 6) & 63] : '=';
        text += i + 2 < length ? alphabet[group & 63] : '=';
    }
    return text;
}

const char* httpReasonText(int32_t code)
{
    switch (code) {
    case httpSendFailed:
        return "Can't send data";
    case httpReceiveFailed:
        return "Can't receive data";
    case httpProxyConnectFailed:
        return "Can't connect to proxy server";
    case httpServerConnectFailed:
        return "Can't connect to server";
    case httpBadUrl:
        return "Bad URL format";
    case httpCertificateRejected:
        return "Certificate not accepted";
    case httpSecureConnectionFailed:
        return "Secure connection failed";
    case httpBadRedirection:
        return "Bad redirection";
    case httpBadRequest:
        return "Bad request";
    case httpAuthorizationRequired:
        return "Authorization required";
    case httpForbidden:
        return "Incorrect user name or password";
    case httpNotFound:
        return "File not found";
    case httpProxyAuthorization:
        return "Proxy requires authorization";
    default:
        return "Transfer error";
    }
}

std::string downloadStatusText(int32_t code)
{
    if (code == httpOk)
        return "Download complete";
    if (code == httpNotModified)
        return "No new data available";
    return std::string("Download failed - ") + httpReasonText(code);
}

std::string downloadStatusText(int32_t code, const char* detail)
{
    std::string text = downloadStatusText(code);
    if (code != httpOk && code != httpNotModified && detail && detail[0])
        text += std::string(" (") + detail + ")";
    return text;
}
