// HTTP/1.0 GET of one resource, over plain HTTP or over TLS ("https://"),
// directly, through a proxy or through a CONNECT tunnel (an https URL
// through a proxy always tunnels), with basic authorization towards the
// server and the proxy, a conditional request on the last modification
// date, and redirects (the server's credentials go only to the scheme, host
// and port they were given for); and
// on top of it the download routine of the cloud download and the
// connection test. Everything the server sends is untrusted: each text it
// hands over is bounded by the buffer it goes into. Platform-independent.
//
// Use: an HttpClient per download (download() makes its own); setProxy and
// enableProgress as needed, then get. The body is in response afterwards.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/byte_buffer.h"
#include "net/socket_connection.h"

struct Preferences;

// Result codes of a request and of the download routine.
enum : int32_t {
    httpOk = 0,
    httpFileCreateFailed = 17,
    httpFileWriteShort = 18,
    httpSendFailed = 100,
    httpReceiveFailed = 101,
    httpProxyConnectFailed = 104,
    httpServerConnectFailed = 105,
    httpBadUrl = 106,
    httpCertificateRejected = 107,
    httpSecureConnectionFailed = 108,
    httpBadRedirection = 300,
    httpNotModified = 304,
    httpBadRequest = 400,
    httpAuthorizationRequired = 401,
    httpForbidden = 403,
    httpNotFound = 404,
    httpProxyAuthorization = 407,
    httpServerError = 500,
};

constexpr int httpUrlCapacity = 1040;  // URLs, the request text
constexpr int httpTextCapacity = 260;  // host names, credentials, header lines, dates

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // No user name (none or empty) means the proxy needs no authorization.
    void setProxy(bool useTunnel, const char* host, int32_t port, const char* userName, const char* password);
    // Reports the body's progress through the status report.
    void enableProgress();
    // Fetches url. lastModified, when given, is a 260-byte buffer: its text
    // is sent as the date of the conditional request, and it receives the
    // new resource's date. newConnection is set for the request that follows
    // a redirect; a first request starts the redirect count.
    int32_t get(const char* url, bool reportProgress, const char* userName, const char* password, char* lastModified,
                bool newConnection);
    // Connects to the server of host (directly, or to the proxy, and opens
    // the tunnel when asked or when the request is secure, then starts TLS
    // for a secure one): 0, 104, 105, 101, 106, 107, 108 or 407.
    int32_t openConnection(const char* host);

    ByteBuffer response;  // the header, then the body
    char serverHost[httpTextCapacity] = "";
    int32_t serverPort = 80;         // the port of an http URL that names none ("http://host:8080/" names one)
    int32_t secureServerPort = 443;  // the same for an https URL
    bool secure = false;             // the request now running is an https one
    uint8_t tunnel = 0;
    char proxyHost[httpTextCapacity] = "";
    int32_t proxyPort = 0;
    char proxyUserName[httpTextCapacity] = "";
    char proxyPassword[httpTextCapacity] = "";
    char requestUrl[httpUrlCapacity] = "";  // after redirects: the URL finally fetched
    // What a failed connection met, for the message: "HOST:PORT: cause".
    char failureDetail[httpTextCapacity] = "";
    // The download routine reports its outcome as the status text; a caller
    // that reports a fuller one itself turns this off.
    bool reportsOutcome = true;
    SocketConnection connection;

    // Bounds on what the server may send.
    int32_t maxRedirects = 10;                // one more redirect ends in 300
    int32_t maxHeaderBytes = 16384;           // a header not ended by then: 101
    int32_t maxBodyBytes = 64 * 1024 * 1024;  // a longer body: 101

private:
    // Not a result of get: the answer redirects to location.
    static constexpr int32_t redirectFollows = -1;

    int32_t redirectsFollowed = 0;
    // "scheme://host:port" of the first URL: the only place the server's
    // credentials are sent to.
    char credentialOrigin[httpTextCapacity] = "";
    int32_t connectTo(const char* host, int32_t port, int32_t failure);
    int32_t openTunnel(int32_t port);
    // One request and its answer on a connection that get closes after it:
    // 0 with the body in response, a code, or redirectFollows.
    int32_t exchange(const char* url, bool reportProgress, const char* userName, const char* password,
                     char* lastModified, char* location);
    // The steps of exchange, each with its own bounds.
    // requestUrl, secure, the host (260 bytes) and the request target (1040
    // bytes): 0 or 106.
    int32_t takeUrl(const char* url, char* host, char* target);
    int32_t buildRequest(const char* target, const char* host, const char* userName, const char* password,
                         const char* lastModified, char* request);  // 1040 bytes: 0 or 106
    // "scheme://host:port" of a URL into origin (260 bytes).
    void originOf(const char* url, char* origin) const;
    int32_t statusResult(int32_t status, char* location);  // 0 to read the body, a code, or redirectFollows
    void keepLastModified(char* lastModified);
    int32_t readBody(bool reportProgress);
};

// Sets the client's proxy from the preferences (proxyMode 1 only).
void applyProxyPreferences(HttpClient& client, const Preferences& prefs);

// The download routine: fetches url (the caller's buffer of urlCapacity
// bytes) with its own client set up from the preferences, writes the body to
// targetFile when one is given, reports the outcome as the status text and,
// with rememberUrl, keeps where redirects led in url.
int32_t download(char* url, const char* targetFile, int32_t urlCapacity, const char* userName, const char* password,
                 char* lastModified, bool rememberUrl);
// The same without the closing status report: the outcome's text goes to
// outcomeText for the caller to report, with more of its own.
int32_t downloadKeepingOutcome(char* url, const char* targetFile, int32_t urlCapacity, const char* userName,
                               const char* password, char* lastModified, bool rememberUrl, std::string* outcomeText);
// The same with a client the caller has set up.
int32_t downloadWith(HttpClient& client, char* url, const char* targetFile, int32_t urlCapacity, const char* userName,
                     const char* password, char* lastModified, bool rememberUrl);

// A download of a well-known public web server's root page, without a file.
int32_t testConnection();
// Where the connection test goes: that server's root page on port 80. Tests
// point both at a server of their own on 127.0.0.1.
extern const char* connectionTestUrl;
extern int32_t connectionTestPort;

// Standard Base64 with "=" padding and no line breaks.
std::string encodeBase64(const uint8_t* bytes, size_t length);

// The reason text of a result code, and the status text a download ends with
// (with what the connection met, when there is such a detail).
const char* httpReasonText(int32_t code);
std::string downloadStatusText(int32_t code);
std::string downloadStatusText(int32_t code, const char* detail);

// The value of a header field: the line of header text (lines ended by
// "\r\n", the first one the status line) that starts with name (with its
// colon; letter case ignored), after the name and any blanks, up to the end
// of the line. False when no line starts with the name.
bool headerFieldValue(const char* header, const char* name, const char** value, size_t* length);
