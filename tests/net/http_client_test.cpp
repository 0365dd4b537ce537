// Tests of the HTTP/1.0 client and the download routine against a scripted
// server on 127.0.0.1: the request text, the status codes, redirects, the
// body with and without a length, and the answers of a faulty or hostile
// server, each of which must end with a result code.
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/status_report.h"
#include "platform/file_ops.h"
#include "settings/preferences.h"
#include "tests/net/scripted_peer.h"
#include "tests/test_folder.h"

namespace {

std::string bodyOf(const HttpClient& client)
{
    return std::string(reinterpret_cast<const char*>(client.response.data), static_cast<size_t>(client.response.size));
}

std::string readFile(const std::string& path)
{
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    char piece[4096];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, f)) > 0)
        text.append(piece, got);
    std::fclose(f);
    return text;
}

PeerScript answer(const std::string& response)
{
    return PeerScript{true, {response}, 0, 0};
}

// A client aimed at the scripted peer, with a short idle time-out.
void aimAt(HttpClient& client, const ScriptedPeer& peer)
{
    ASSERT_TRUE(peer.listening());
    client.serverPort = peer.port();
    client.connection.timeoutMs = 500;
}

struct DownloadOutcome {
    int32_t result;
    std::string url;     // the caller's URL buffer afterwards
    std::string status;  // the status text afterwards
};

DownloadOutcome downloadFrom(ScriptedPeer& peer, const char* url, const char* targetFile = nullptr,
                             char* lastModified = nullptr, HttpClient* setUp = nullptr)
{
    HttpClient own;
    HttpClient& client = setUp ? *setUp : own;
    client.serverPort = peer.port();
    client.connection.timeoutMs = 500;
    char buffer[httpUrlCapacity];
    std::snprintf(buffer, sizeof buffer, "%s", url);
    int32_t result = downloadWith(client, buffer, targetFile, sizeof buffer, "", "", lastModified, true);
    char status[statusTextCapacity];
    int32_t progress;
    readStatus(status, &progress);
    return {result, buffer, status};
}

TEST(HttpRequest, SendsThePathCredentialsAndHostAndNoDateBeforeTheServerGaveOne)
{
    ScriptedPeer peer({answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok")});
    HttpClient client;
    aimAt(client, peer);
    char lastModified[httpTextCapacity] = "";
    ASSERT_EQ(client.get("http://127.0.0.1/Download/clouds1.dat", false, "user", "secret", lastModified, false),
              httpOk);
    EXPECT_EQ(bodyOf(client), "ok");
    ASSERT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(peer.requests()[0], "GET /Download/clouds1.dat HTTP/1.0\r\n"
                                  "Authorization: Basic dXNlcjpzZWNyZXQ=\r\n"
                                  "Host: 127.0.0.1\r\n"
                                  "\r\n");
    EXPECT_FALSE(client.connection.isConnected());
}

TEST(HttpRequest, KeepsTheLastModifiedDateAndSendsItBack)
{
    const char* date = "Tue, 15 Dec 2026 10:00:00 GMT";
    std::string reply = std::string("HTTP/1.0 200 OK\r\nlast-modified:  ") + date + "\r\nContent-Length: 0\r\n\r\n";
    ScriptedPeer peer({answer(reply), answer("HTTP/1.0 304 Not Modified\r\n\r\n")});
    HttpClient client;
    aimAt(client, peer);
    char lastModified[httpTextCapacity] = "";
    ASSERT_EQ(client.get("http://127.0.0.1/a", false, "", "", lastModified, false), httpOk);
    EXPECT_STREQ(lastModified, date);
    EXPECT_EQ(client.response.size, 0);
    EXPECT_EQ(client.get("http://127.0.0.1/a", false, "", "", lastModified, false), httpNotModified);
    ASSERT_EQ(peer.requests().size(), 2u);
    EXPECT_NE(peer.requests()[1].find(std::string("\r\nIf-Modified-Since: ") + date + "\r\n"), std::string::npos);
    EXPECT_EQ(peer.requests()[1].find("Authorization"), std::string::npos);
}

TEST(HttpRequest, ReadsABodyWhoseHeaderEndArrivesInTwoPieces)
{
    ScriptedPeer peer({{true, {"HTTP/1.0 200 OK\r\nContent-Length: 11\r\n", "\r\nhello", " world"}, 80, 0}});
    HttpClient client;
    aimAt(client, peer);
    ASSERT_EQ(client.get("http://127.0.0.1/x", false, "", "", nullptr, false), httpOk);
    EXPECT_EQ(bodyOf(client), "hello world");
}

TEST(HttpRequest, WithoutALengthTheBodyEndsWhenTheServerCloses)
{
    std::string body(3000, 'z');
    body += "end";
    ScriptedPeer peer(
        {{true, {"HTTP/1.0 200 OK\r\nServer: x\r\n\r\n", body.substr(0, 1000), body.substr(1000)}, 30, 0}});
    HttpClient client;
    aimAt(client, peer);
    ASSERT_EQ(client.get("http://127.0.0.1/x", false, "", "", nullptr, false), httpOk);
    EXPECT_EQ(bodyOf(client), body);
}

// Status lines and what the download routine makes of them.
struct StatusCase {
    const char* reply;
    int32_t result;
    const char* status;
};

TEST(HttpDownload, TurnsEachStatusIntoItsCodeAndText)
{
    const StatusCase cases[] = {
        {"HTTP/1.0 503 Service Unavailable\r\n\r\n", 500, "Download failed - Transfer error"},
        {"HTTP/1.0 404 Not Found\r\n\r\n", 404, "Download failed - File not found"},
        {"HTTP/1.0 401 Unauthorized\r\n\r\n", 401, "Download failed - Authorization required"},
        {"HTTP/1.0 403 Forbidden\r\n\r\n", 403, "Download failed - Incorrect user name or password"},
        {"HTTP/1.0 400 Bad Request\r\n\r\n", 400, "Download failed - Bad request"},
        {"HTTP/1.0 407 Proxy Authentication Required\r\n\r\n", 300, "Download failed - Bad redirection"},
        {"HTTP/1.0 304 Not Modified\r\n\r\n", 304, "No new data available"},
        {"garbage\r\n\r\n", 0, "Download complete"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.reply);
        TestFolder folder;
        ScriptedPeer peer({answer(c.reply)});
        DownloadOutcome outcome = downloadFrom(peer, "http://127.0.0.1/f", folder.path("f.dat").c_str());
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(fileExists(folder.path("f.dat").c_str()), c.result == 0);
    }
}

TEST(HttpDownload, FollowsAnAbsoluteRedirectAndRemembersTheNewUrl)
{
    ScriptedPeer peer({answer("HTTP/1.0 302 Found\r\nLOCATION:   http://127.0.0.1/new/place\r\n\r\n"),
                       answer("HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\ndata")});
    TestFolder folder;
    DownloadOutcome outcome = downloadFrom(peer, "http://127.0.0.1/old", folder.path("f.dat").c_str());
    EXPECT_EQ(outcome.result, httpOk);
    EXPECT_EQ(outcome.status, "Download complete");
    EXPECT_EQ(outcome.url, "http://127.0.0.1/new/place");
    EXPECT_EQ(readFile(folder.path("f.dat")), "data");
    ASSERT_EQ(peer.requests().size(), 2u);  // one connection each
    EXPECT_EQ(peer.requests()[1].rfind("GET /new/place HTTP/1.0\r\n", 0), 0u);
}

TEST(HttpDownload, RemembersWhereARedirectLedAlsoWhenNothingChanged)
{
    ScriptedPeer peer({answer("HTTP/1.0 301 Moved\r\nLocation: http://127.0.0.1/moved\r\n\r\n"),
                       answer("HTTP/1.0 304 Not Modified\r\n\r\n")});
    TestFolder folder;
    char lastModified[httpTextCapacity] = "Mon, 14 Dec 2026 08:00:00 GMT";
    DownloadOutcome outcome = downloadFrom(peer, "http://127.0.0.1/old", folder.path("f.dat").c_str(), lastModified);
    EXPECT_EQ(outcome.result, httpNotModified);
    EXPECT_EQ(outcome.url, "http://127.0.0.1/moved");
    EXPECT_FALSE(fileExists(folder.path("f.dat").c_str()));
    EXPECT_STREQ(lastModified, "Mon, 14 Dec 2026 08:00:00 GMT");
}

TEST(HttpDownload, ARelativeRedirectIsABadUrlAndTheUrlIsKept)
{
    ScriptedPeer peer({answer("HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\n\r\n")});
    DownloadOutcome outcome = downloadFrom(peer, "http://127.0.0.1/old");
    EXPECT_EQ(outcome.result, httpBadUrl);
    EXPECT_EQ(outcome.status, "Download failed - Bad URL format");
    EXPECT_EQ(outcome.url, "http://127.0.0.1/old");
}

TEST(HttpDownload, ARedirectLoopEndsAtTheBound)
{
    std::vector<PeerScript> loop;
    for (int i = 0; i < 4; ++i)
        loop.push_back(answer("HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1/again\r\n\r\n"));
    ScriptedPeer peer(loop);
    HttpClient client;
    client.maxRedirects = 3;
    DownloadOutcome outcome = downloadFrom(peer, "http://127.0.0.1/start", nullptr, nullptr, &client);
    EXPECT_EQ(outcome.result, httpBadRedirection);
    EXPECT_EQ(outcome.status, "Download failed - Bad redirection");
    EXPECT_EQ(peer.requests().size(), 4u);  // the first request and three redirects
    EXPECT_EQ(outcome.url, "http://127.0.0.1/start");
}

TEST(HttpDownload, WritesTheBodyAndReportsCreationFailures)
{
    TestFolder folder;
    ScriptedPeer peer({answer("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nclouds"),
                       answer("HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nx")});
    EXPECT_EQ(downloadFrom(peer, "http://127.0.0.1/a", folder.path("a.dat").c_str()).result, httpOk);
    EXPECT_EQ(readFile(folder.path("a.dat")), "cloud");
    DownloadOutcome failed = downloadFrom(peer, "http://127.0.0.1/b", folder.path("missing/b.dat").c_str());
    EXPECT_EQ(failed.result, httpFileCreateFailed);
    EXPECT_EQ(failed.status, "Download failed - Transfer error");
}

std::vector<int32_t> shownProgress;
void recordStatus(const char*, int32_t progress)
{
    shownProgress.push_back(progress);
}

TEST(HttpDownload, ReportsTheBodyProgressInPercent)
{
    std::string body(6000, 'q');
    ScriptedPeer peer(
        {{true, {"HTTP/1.0 200 OK\r\nContent-Length: 6000\r\n\r\n", body.substr(0, 3000), body.substr(3000)}, 50, 0}});
    shownProgress.clear();
    setStatusDisplay(recordStatus);
    DownloadOutcome outcome = downloadFrom(peer, "http://127.0.0.1/big");
    setStatusDisplay(nullptr);
    EXPECT_EQ(outcome.result, httpOk);
    ASSERT_GE(shownProgress.size(), 3u);
    bool sawHalf = false, sawWhole = false;
    for (int32_t p : shownProgress) {
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 100);
        sawHalf = sawHalf || (p > 0 && p < 100);
        sawWhole = sawWhole || p == 100;
    }
    EXPECT_TRUE(sawHalf);
    EXPECT_TRUE(sawWhole);
    EXPECT_EQ(shownProgress.back(), 0);  // the final status line
}

// Answers of a faulty or hostile server: each ends with a code, nothing
// else happens.
struct FaultCase {
    const char* name;
    std::string reply;
    int32_t result;
};

TEST(HttpRequest, FaultyAnswersEndWithACode)
{
    const FaultCase cases[] = {
        {"header without its end", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n", httpReceiveFailed},
        {"endless header line", "HTTP/1.0 200 OK\r\nX-Long: " + std::string(40000, 'a'), httpReceiveFailed},
        {"length larger than what arrives", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nonly this",
         httpReceiveFailed},
        {"negative length", "HTTP/1.0 200 OK\r\nContent-Length: -20\r\n\r\nbody", httpReceiveFailed},
        {"absurd length", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999\r\n\r\nbody", httpReceiveFailed},
        {"location longer than a URL",
         "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1/" + std::string(1100, 'l') + "\r\n\r\n", httpBadRedirection},
        {"redirect without location", "HTTP/1.0 302 Found\r\n\r\n", httpBadRedirection},
        {"location with a line feed", "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1/a\nX-Injected: 1\r\n\r\n",
         httpBadUrl},
        {"nothing at all", "", httpReceiveFailed},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer({answer(c.reply)});
        HttpClient client;
        aimAt(client, peer);
        EXPECT_EQ(client.get("http://127.0.0.1/f", false, "", "", nullptr, false), c.result);
        EXPECT_FALSE(client.connection.isConnected());
        EXPECT_LE(client.response.size, client.maxHeaderBytes + 1);
    }
}

TEST(HttpRequest, AServerFallingSilentEndsABodyOnlyWhenItHasNoLength)
{
    ScriptedPeer peer({{true, {"HTTP/1.0 200 OK\r\n\r\nsome of it"}, 0, 3000},
                       {true, {"HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nsome of it"}, 0, 3000},
                       {true, {"HTTP/1.0 200 OK\r\n"}, 0, 3000}});
    const int32_t expected[] = {httpOk, httpReceiveFailed, httpReceiveFailed};
    for (int32_t result : expected) {
        HttpClient client;
        aimAt(client, peer);
        client.connection.timeoutMs = 200;
        EXPECT_EQ(client.get("http://127.0.0.1/f", false, "", "", nullptr, false), result);
        if (result == httpOk) {
            EXPECT_EQ(bodyOf(client), "some of it");
        }
    }
}

TEST(HttpRequest, ABodyWithoutLengthIsBounded)
{
    ScriptedPeer peer({{true, {"HTTP/1.0 200 OK\r\n\r\n", std::string(5000, 'w')}, 0, 0}});
    HttpClient client;
    aimAt(client, peer);
    client.maxBodyBytes = 4096;
    EXPECT_EQ(client.get("http://127.0.0.1/f", false, "", "", nullptr, false), httpReceiveFailed);
    EXPECT_LE(client.response.size, 4096);
}

TEST(HttpRequest, ALastModifiedDateTooLongToSendBackIsNotKept)
{
    std::string reply =
        "HTTP/1.0 200 OK\r\nLast-Modified: " + std::string(300, 'd') + "\r\nContent-Length: 2\r\n\r\nok";
    ScriptedPeer peer({answer(reply)});
    HttpClient client;
    aimAt(client, peer);
    char lastModified[httpTextCapacity] = "old date";
    EXPECT_EQ(client.get("http://127.0.0.1/f", false, "", "", lastModified, false), httpOk);
    EXPECT_STREQ(lastModified, "");
    EXPECT_EQ(bodyOf(client), "ok");
}

TEST(HttpRequest, UrlsThatCannotBeRequestedAreBadUrls)
{
    std::string longHost = "http://" + std::string(300, 'h') + "/f";
    std::string longUrl = "http://127.0.0.1/" + std::string(1100, 'u');
    const char* urls[] = {"no-slashes.example/f", longHost.c_str(), longUrl.c_str(), "http://127.0.0.1/a\r\nX: y"};
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        HttpClient client;
        EXPECT_EQ(client.get(url, false, "", "", nullptr, false), httpBadUrl);
        EXPECT_FALSE(client.connection.isConnected());
    }
}

TEST(HttpRequest, APortInTheUrlIsTheOneConnectedTo)
{
    ScriptedPeer peer({answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok")});
    ASSERT_TRUE(peer.listening());
    HttpClient client;  // serverPort stays 80: the URL names the port
    client.connection.timeoutMs = 500;
    std::string url = "http://127.0.0.1:" + std::to_string(peer.port()) + "/f";
    ASSERT_EQ(client.get(url.c_str(), false, "", "", nullptr, false), httpOk);
    EXPECT_EQ(bodyOf(client), "ok");
    EXPECT_STREQ(client.serverHost, "127.0.0.1");
    EXPECT_EQ(client.serverPort, 80);
    EXPECT_EQ(peer.requests()[0], "GET /f HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(peer.port()) + "\r\n\r\n");
}

TEST(HttpRequest, APortThatIsNoPortIsABadUrl)
{
    for (const char* url : {"http://127.0.0.1:/f", "http://127.0.0.1:0/f", "http://127.0.0.1:65536/f",
                            "http://127.0.0.1:80a/f", "http://127.0.0.1:123456/f", "http://127.0.0.1:-1/f"}) {
        SCOPED_TRACE(url);
        HttpClient client;
        EXPECT_EQ(client.get(url, false, "", "", nullptr, false), httpBadUrl);
        EXPECT_FALSE(client.connection.isConnected());
    }
}

TEST(HttpRequest, AStoredDateWithoutItsEndIsNotSent)
{
    HttpClient client;
    char lastModified[httpTextCapacity];
    std::memset(lastModified, 'd', sizeof lastModified);
    EXPECT_EQ(client.get("http://127.0.0.1/f", false, "", "", lastModified, false), httpBadUrl);
    EXPECT_FALSE(client.connection.isConnected());
}

TEST(HttpRequest, NoServerListeningIsNoConnection)
{
    uint16_t port = 0;
    socketLibraryStart();
    SocketHandle probe = socketListenLoopback(0, &port);
    ASSERT_NE(probe, invalidSocket);
    socketClose(probe);
    HttpClient direct;
    direct.serverPort = port;
    EXPECT_EQ(direct.get("http://127.0.0.1/f", false, "", "", nullptr, false), httpServerConnectFailed);
    HttpClient proxied;
    proxied.setProxy(false, "127.0.0.1", port, nullptr, "");
    EXPECT_EQ(proxied.get("http://127.0.0.1/f", false, "", "", nullptr, false), httpProxyConnectFailed);
    EXPECT_EQ(httpReasonText(httpProxyConnectFailed), std::string("Can't connect to proxy server"));
    EXPECT_EQ(httpReasonText(httpServerConnectFailed), std::string("Can't connect to server"));
}

TEST(HttpTunnel, SendsConnectWithProxyAuthorizationThenTheRequest)
{
    ScriptedPeer proxy(
        {{true,
          {"HTTP/1.0 200 Connection established\r\n\r\n", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc"},
          100,
          0}});
    HttpClient client;
    aimAt(client, proxy);
    client.serverPort = 8080;
    client.setProxy(true, "127.0.0.1", proxy.port(), "proxyuser", "proxypass");
    EXPECT_EQ(client.get("http://127.0.0.1/tunnelled", false, "", "", nullptr, false), httpOk);
    EXPECT_EQ(bodyOf(client), "abc");
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0], "CONNECT 127.0.0.1:8080 HTTP/1.0\r\n"
                                   "Proxy-Authorization: Basic cHJveHl1c2VyOnByb3h5cGFzcw==\r\n"
                                   "\r\n");
}

TEST(HttpTunnel, AProxyDemandingAuthorizationGives407AndOtherRefusals104)
{
    struct {
        const char* reply;
        int32_t result;
    } cases[] = {
        {"HTTP/1.0 401 Unauthorized\r\n\r\n", httpProxyAuthorization},
        {"HTTP/1.0 407 Proxy Authentication Required\r\n\r\n", httpProxyAuthorization},
        {"HTTP/1.0 403 Forbidden\r\n\r\n", httpProxyConnectFailed},
        {"HTTP/1.0 200 OK\r\n", httpReceiveFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ScriptedPeer proxy({answer(c.reply)});
        HttpClient client;
        client.connection.timeoutMs = 500;
        client.setProxy(true, "127.0.0.1", proxy.port(), nullptr, "");
        char url[httpUrlCapacity] = "http://127.0.0.1/f";
        EXPECT_EQ(downloadWith(client, url, nullptr, sizeof url, "", "", nullptr, true), c.result);
        EXPECT_EQ(proxy.requests()[0], "CONNECT 127.0.0.1:80 HTTP/1.0\r\n\r\n");
    }
    ScriptedPeer proxy({answer("HTTP/1.0 403 Forbidden\r\n\r\n")});
    HttpClient client;
    client.setProxy(true, "127.0.0.1", proxy.port(), nullptr, "");
    EXPECT_EQ(client.get("http://host.example:8443/f", false, "", "", nullptr, false), httpProxyConnectFailed);
    EXPECT_EQ(proxy.requests()[0], "CONNECT host.example:8443 HTTP/1.0\r\n\r\n");
    EXPECT_EQ(downloadStatusText(httpProxyAuthorization), "Download failed - Proxy requires authorization");
}

TEST(HttpProxy, APlainProxyGetsTheRequestUnchangedWithoutProxyAuthorization)
{
    ScriptedPeer proxy({answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok")});
    HttpClient client;
    client.connection.timeoutMs = 500;
    Preferences prefs = preferenceDefaults();
    prefs.proxyMode = 1;
    std::snprintf(prefs.proxyHost, sizeof prefs.proxyHost, "127.0.0.1");
    prefs.proxyPort = proxy.port();
    prefs.proxyNeedsAuth = 1;
    std::snprintf(prefs.proxyUserName, sizeof prefs.proxyUserName, "name");
    std::snprintf(prefs.proxyPassword, sizeof prefs.proxyPassword, "word");
    applyProxyPreferences(client, prefs);
    EXPECT_EQ(client.tunnel, 0);
    EXPECT_STREQ(client.proxyUserName, "name");
    EXPECT_EQ(client.get("http://127.0.0.1:9999/f", false, "", "", nullptr, false), httpOk);
    EXPECT_EQ(proxy.requests()[0], "GET http://127.0.0.1:9999/f HTTP/1.0\r\nHost: 127.0.0.1:9999\r\n\r\n");
}

TEST(HttpHeader, AFieldIsFoundOnlyByItsNameAtTheStartOfALine)
{
    struct Case {
        const char* header;
        const char* name;
        const char* value;  // nullptr: not found
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n", "Content-Length:", "12"},
        {"HTTP/1.0 200 OK\r\ncontent-LENGTH:\t7 \r\n\r\n", "Content-Length:", "7"},
        {"HTTP/1.0 200 OK\r\nX-Note: Content-Length: 99\r\nContent-Length: 2\r\n\r\n", "Content-Length:", "2"},
        {"HTTP/1.0 200 OK\r\nX-Note: Content-Length: 99\r\n\r\n", "Content-Length:", nullptr},
        {"HTTP/1.0 200 OK\r\nX-Unmodified: yes\r\n\r\n", "Last-Modified:", nullptr},
        {"HTTP/1.0 200 OK\r\nLast-Modified-By: me\r\n\r\n", "Last-Modified:", nullptr},
        {"Location: http://evil/\r\n\r\n", "Location:", nullptr},  // the status line is no field
        {"HTTP/1.0 302 Found\r\nX-Location: a\r\nlocation:b\r\n\r\n", "Location:", "b"},
    };
    for (const Case& c : cases) {
        const char* value = nullptr;
        size_t length = 0;
        bool found = headerFieldValue(c.header, c.name, &value, &length);
        EXPECT_EQ(found, c.value != nullptr) << c.header;
        if (found && c.value)
            EXPECT_EQ(std::string(value, length), c.value) << c.header;
    }
}

TEST(HttpRequest, AnotherHeadersValueIsNeitherTheLengthNorTheDate)
{
    ScriptedPeer peer({answer("HTTP/1.0 200 OK\r\nX-Unmodified: yes\r\nX-Note: Content-Length: 1\r\n"
                              "Content-Length: 4\r\n\r\nfour")});
    HttpClient client;
    aimAt(client, peer);
    char lastModified[httpTextCapacity] = "Tue, 15 Dec 2026 10:00:00 GMT";
    ASSERT_EQ(client.get("http://127.0.0.1/f", false, "", "", lastModified, false), httpOk);
    EXPECT_EQ(bodyOf(client), "four");
    EXPECT_STREQ(lastModified, "Tue, 15 Dec 2026 10:00:00 GMT");
}

TEST(HttpDownload, CredentialsGoOnlyToTheSchemeHostAndPortTheyWereGivenFor)
{
    ScriptedPeer other({answer("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok")});
    ASSERT_TRUE(other.listening());
    std::string elsewhere = "http://127.0.0.1:" + std::to_string(other.port()) + "/x";
    ScriptedPeer first({answer("HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1/same\r\n\r\n"),
                        answer("HTTP/1.0 302 Found\r\nLocation: " + elsewhere + "\r\n\r\n")});
    HttpClient client;
    aimAt(client, first);
    ASSERT_EQ(client.get("http://127.0.0.1/start", false, "user", "secret", nullptr, false), httpOk);
    ASSERT_EQ(first.requests().size(), 2u);
    ASSERT_EQ(other.requests().size(), 1u);
    const char* credentials = "Authorization: Basic dXNlcjpzZWNyZXQ=\r\n";
    EXPECT_NE(first.requests()[0].find(credentials), std::string::npos);
    EXPECT_NE(first.requests()[1].find(credentials), std::string::npos);  // the same server
    EXPECT_EQ(other.requests()[0].find("Authorization"), std::string::npos) << other.requests()[0];
}

TEST(HttpProxy, AnHttpsUrlThroughAPlainProxyAlwaysTunnels)
{
    ScriptedPeer proxy({answer("HTTP/1.0 403 Forbidden\r\n\r\n")});
    HttpClient client;
    client.connection.timeoutMs = 500;
    client.setProxy(false, "127.0.0.1", proxy.port(), nullptr, "");
    EXPECT_EQ(client.get("https://host.example/f", false, "", "", nullptr, false), httpProxyConnectFailed);
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0], "CONNECT host.example:443 HTTP/1.0\r\n\r\n");
}

TEST(Base64, EncodesInGroupsOfThreeWithPadding)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
    };
    for (const auto& [plain, encoded] : cases)
        EXPECT_EQ(encodeBase64(reinterpret_cast<const uint8_t*>(plain), std::strlen(plain)), encoded);
    std::string pair = std::string(30, 'u') + ":" + std::string(29, 'p');
    std::string token = encodeBase64(reinterpret_cast<const uint8_t*>(pair.data()), pair.size());
    EXPECT_EQ(token.size(), 80u);
    EXPECT_EQ(token.find_first_of("=\r\n"), std::string::npos);
}

}  // namespace
