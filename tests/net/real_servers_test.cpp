// Tests of the HTTP client against real servers on 127.0.0.1: nginx serving
// a fixture folder over HTTP and HTTPS (its certificates from a test CA the
// fixture makes), and tinyproxy as a plain proxy and as a CONNECT tunnel
// with basic authorization. ctest starts the servers first
// (tests/net/loopback_servers.sh, fixture LoopbackServers) and they tell
// their ports through loopback-servers/ports in the build folder, the
// tests' working folder. Without them these tests fail, they do not skip.
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "base/status_report.h"
#include "tests/loopback_servers.h"
#include "tests/net/test_ca_trust.h"
#include "tests/test_folder.h"

namespace {

// Runs the client against live servers and checks its result code, together with the body, the
// file on disk, the status text or the rewritten URL. SetUp fills values_ with the servers'
// settings before a test body runs, and the helpers turn a key of that map into a port or a URL. A
// client finds its server either through serverPort with a URL that has no port, or through a port
// inside the URL. Tests call get and read the body from the client, or call downloadWith, which
// writes a file when it is given a path and leaves the body in the client when the path is null.
class LoopbackServers : public ::testing::Test {
protected:
    void SetUp() override
    {
        values_ = loopbackValues();
        // FAIL is fatal, so GoogleTest skips the test body. Only these three keys are checked
        // here; the secure tests also look up keys such as https and expired.
        if (values_.count("nginx") == 0 || values_.count("proxy") == 0 || values_.count("authproxy") == 0)
            FAIL() << "nginx and tinyproxy are not running: these tests need the ctest fixture LoopbackServers "
                      "(tests/net/loopback_servers.sh start <build>/loopback-servers), and scripts/setup to "
                      "install nginx and tinyproxy";
    }
    // A key that is missing reads as an empty string, since operator[] inserts one, and std::stoi
    // then throws instead of giving port 0.
    int32_t port(const char* name) { return std::stoi(values_[name]); }
    std::string value(const char* name) { return values_[name]; }
    std::string bodyOf(const HttpClient& client)
    {
        // The length comes from response.size, so a body with zero bytes in it would be compared
        // whole.
        return std::string(reinterpret_cast<const char*>(client.response.data),
                           static_cast<size_t>(client.response.size));
    }
    std::string nginxUrl(const char* path) { return "http://127.0.0.1:" + value("nginx") + path; }

    std::map<std::string, std::string> values_;
};

// TEST_F takes the suite name from the class, so these empty classes only sort the tests into
// separately named groups over one fixture.
class RealHttpServer : public LoopbackServers {};
class RealProxy : public LoopbackServers {};

std::string expectedCloudFile()
{
    std::string text;
    // The line is 20 bytes long, so 10000 repeats give exactly 200000 bytes and substr cuts
    // nothing. The served clouds1.dat has to match this byte for byte.
    while (text.size() < 200000)
        text += "lumaterra 012345678\n";
    return text.substr(0, 200000);
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(RealHttpServer, GetsAFileAndThenOnlyWhenItChanged)
{
    HttpClient client;
    client.serverPort = port("nginx");
    // The first get leaves the server's date in this buffer, and the second client sends it back.
    // A fresh client shows that the date alone brings the not-modified answer, not something kept
    // in the first one.
    char lastModified[httpTextCapacity] = "";
    ASSERT_EQ(client.get("http://127.0.0.1/hello.txt", false, "", "", lastModified, false), httpOk);
    EXPECT_EQ(bodyOf(client), "Hello from nginx\n");
    EXPECT_NE(std::string(lastModified).find(" GMT"), std::string::npos) << lastModified;
    HttpClient again;
    again.serverPort = port("nginx");
    EXPECT_EQ(again.get("http://127.0.0.1/hello.txt", false, "", "", lastModified, false), httpNotModified);
}

// Global because the display callback is a plain function pointer with no argument for a context.
int32_t highestProgress = 0;
void recordHighest(const char*, int32_t progress)
{
    // Keeps the maximum, so a later report with a lower number can't hide that 100 was reached.
    highestProgress = std::max(highestProgress, progress);
}

TEST_F(RealHttpServer, DownloadsALargeFileToDiskWithProgress)
{
    TestFolder folder;
    HttpClient client;
    client.serverPort = port("nginx");
    char url[httpUrlCapacity] = "http://127.0.0.1/Download/clouds1.dat";
    // The global outlives a test, so a repeated run in the same process would otherwise start at
    // the old 100.
    highestProgress = 0;
    setStatusDisplay(recordHighest);
    int32_t result = downloadWith(client, url, folder.path("clouds1.dat").c_str(), sizeof url, "", "", nullptr, true);
    // Removed before the assertion below: ASSERT_EQ returns on failure and would leave the
    // callback installed for later tests.
    setStatusDisplay(nullptr);
    ASSERT_EQ(result, httpOk);
    EXPECT_EQ(highestProgress, 100);
    // Compared with == inside EXPECT_TRUE so that a mismatch doesn't print two texts of 200000
    // bytes.
    EXPECT_TRUE(readFile(folder.path("clouds1.dat")) == expectedCloudFile());
}

TEST_F(RealHttpServer, FollowsTheServersRedirectAndReportsAMissingFile)
{
    HttpClient client;
    client.serverPort = port("nginx");
    char url[httpUrlCapacity] = "http://127.0.0.1/moved";
    // The URL buffer is input and output: after a redirect it holds the final address, so it must
    // be a writable array passed with its full size.
    ASSERT_EQ(downloadWith(client, url, nullptr, sizeof url, "", "", nullptr, true), httpOk);
    EXPECT_EQ(bodyOf(client), "Hello from nginx\n");
    EXPECT_STREQ(url, "http://127.0.0.1/hello.txt");
    HttpClient missing;
    missing.serverPort = port("nginx");
    char missingUrl[httpUrlCapacity] = "http://127.0.0.1/no/such/file";
    EXPECT_EQ(downloadWith(missing, missingUrl, nullptr, sizeof missingUrl, "", "", nullptr, true), httpNotFound);
    char status[statusTextCapacity];
    int32_t progress;
    // The failure text is read through a free function and not from the client, so read it before
    // another download starts.
    readStatus(status, &progress);
    EXPECT_STREQ(status, "Download failed - File not found");
}

TEST_F(RealHttpServer, AUrlWithThePortOfTheServerDownloadsDirectly)
{
    TestFolder folder;
    HttpClient client;  // no serverPort set: the port comes from the URL
    std::string url = nginxUrl("/Download/clouds1.dat");
    char buffer[httpUrlCapacity];
    std::snprintf(buffer, sizeof buffer, "%s", url.c_str());
    ASSERT_EQ(downloadWith(client, buffer, folder.path("c.dat").c_str(), sizeof buffer, "", "", nullptr, true), httpOk);
    EXPECT_TRUE(readFile(folder.path("c.dat")) == expectedCloudFile());
    // Without a redirect the URL must come back unchanged, its port included.
    EXPECT_EQ(std::string(buffer), url);
}

TEST_F(RealProxy, APlainProxyFetchesFromTheServer)
{
    HttpClient client;
    // The first argument chooses between a plain proxy (false) and a tunnel (true). A null user
    // means that no credentials are given.
    client.setProxy(false, "127.0.0.1", port("proxy"), nullptr, "");
    ASSERT_EQ(client.get(nginxUrl("/hello.txt").c_str(), false, "", "", nullptr, false), httpOk);
    EXPECT_EQ(bodyOf(client), "Hello from nginx\n");
}

TEST_F(RealProxy, APlainProxyDemandingAuthorizationEndsAsABadRedirection)
{
    HttpClient client;
    // The strings returned by value() live until the end of this statement, so the pointers are
    // valid during the call only.
    client.setProxy(false, "127.0.0.1", port("authproxy"), value("proxyuser").c_str(), value("proxypassword").c_str());
    // The correct user and password are passed, and still a plain proxy that demands them is
    // expected to end this way. httpProxyAuthorization is what the tunnel test below expects.
    EXPECT_EQ(client.get(nginxUrl("/hello.txt").c_str(), false, "", "", nullptr, false), httpBadRedirection);
}

TEST_F(RealProxy, ATunnelWithBasicAuthorizationReachesTheServer)
{
    HttpClient client;
    // With a tunnel the target port can come from serverPort as well: the URL below has none, and
    // the proxy's own port goes to setProxy.
    client.serverPort = port("nginx");
    client.setProxy(true, "127.0.0.1", port("authproxy"), value("proxyuser").c_str(), value("proxypassword").c_str());
    ASSERT_EQ(client.get("http://127.0.0.1/Download/clouds1.dat", false, "", "", nullptr, false), httpOk);
    EXPECT_TRUE(bodyOf(client) == expectedCloudFile());
    // A second client covers the tunnel through the proxy that asks for no credentials.
    HttpClient open;
    open.serverPort = port("nginx");
    open.setProxy(true, "127.0.0.1", port("proxy"), nullptr, "");
    ASSERT_EQ(open.get("http://127.0.0.1/hello.txt", false, "", "", nullptr, false), httpOk);
    EXPECT_EQ(bodyOf(open), "Hello from nginx\n");
}

TEST_F(RealProxy, ATunnelWithAWrongPasswordNeedsAuthorization)
{
    for (const char* password : {"wrong", ""}) {
        SCOPED_TRACE(password);
        HttpClient client;
        client.serverPort = port("nginx");
        // A password with text goes with the real user name; an empty one goes with a null user.
        // Rejected and absent credentials must give the same result.
        client.setProxy(true, "127.0.0.1", port("authproxy"), *password ? value("proxyuser").c_str() : nullptr,
                        password);
        EXPECT_EQ(client.get("http://127.0.0.1/hello.txt", false, "", "", nullptr, false), httpProxyAuthorization);
    }
}

class RealSecureServer : public LoopbackServers {
protected:
    void SetUp() override
    {
        LoopbackServers::SetUp();
        // A failure in the base SetUp returns from that function only, so this line still runs,
        // but the test body is skipped all the same. Repeating it for each test does no harm, as
        // the trust setting is simply replaced.
        ASSERT_TRUE(trustTestCa()) << "the test CA " << testCaPath() << " cannot be trusted";
    }
    // The server argument is a key of values_, which selects the port; the host is the same for
    // all of them.
    std::string secureUrl(const char* server, const char* path) { return "https://127.0.0.1:" + value(server) + path; }
};

TEST_F(RealSecureServer, GetsAFileAndThenOnlyWhenItChanged)
{
    HttpClient client;
    char lastModified[httpTextCapacity] = "";
    ASSERT_EQ(client.get(secureUrl("https", "/hello.txt").c_str(), false, "", "", lastModified, false), httpOk);
    EXPECT_EQ(bodyOf(client), "Hello from nginx\n");
    EXPECT_NE(std::string(lastModified).find(" GMT"), std::string::npos) << lastModified;
    HttpClient again;
    EXPECT_EQ(again.get(secureUrl("https", "/hello.txt").c_str(), false, "", "", lastModified, false), httpNotModified);
}

TEST_F(RealSecureServer, DownloadsALargeFileThroughEveryKindOfProxy)
{
    struct Case {
        const char* proxy;
        bool tunnel;
        bool withCredentials;
    } cases[] = {{"proxy", false, false}, {"proxy", true, false}, {"authproxy", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.proxy) + (c.tunnel ? " tunnel" : " plain"));
        TestFolder folder;
        HttpClient client;
        client.setProxy(c.tunnel, "127.0.0.1", port(c.proxy), c.withCredentials ? value("proxyuser").c_str() : nullptr,
                        value("proxypassword").c_str());
        char url[httpUrlCapacity];
        std::snprintf(url, sizeof url, "%s", secureUrl("https", "/Download/clouds1.dat").c_str());
        ASSERT_EQ(downloadWith(client, url, folder.path("c.dat").c_str(), sizeof url, "", "", nullptr, true), httpOk);
        EXPECT_TRUE(readFile(folder.path("c.dat")) == expectedCloudFile());
    }
}

TEST_F(RealSecureServer, FollowsRedirectsFromHttpToHttpsAndBack)
{
    struct Case {
        std::string start;
        std::string end;
    } cases[] = {{nginxUrl("/to-https"), secureUrl("https", "/hello.txt")},
                 {secureUrl("https", "/to-http"), nginxUrl("/hello.txt")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        HttpClient client;
        char url[httpUrlCapacity];
        std::snprintf(url, sizeof url, "%s", c.start.c_str());
        ASSERT_EQ(downloadWith(client, url, nullptr, sizeof url, "", "", nullptr, true), httpOk);
        EXPECT_EQ(bodyOf(client), "Hello from nginx\n");
        EXPECT_EQ(std::string(url), c.end);
    }
}

TEST_F(RealSecureServer, RefusesCertificatesThatDoNotVerifyAndWritesNothing)
{
    struct Case {
        const char* server;
        const char* reason;
    } cases[] = {{"expired", tlsExpiredText}, {"wronghost", tlsWrongHostText}, {"unknownca", tlsUntrustedText}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        TestFolder folder;
        HttpClient client;
        char url[httpUrlCapacity];
        std::snprintf(url, sizeof url, "%s", secureUrl(c.server, "/hello.txt").c_str());
        // EXPECT lets the checks of the status text and of the file run even when the result code
        // is wrong.
        EXPECT_EQ(downloadWith(client, url, folder.path("f.dat").c_str(), sizeof url, "", "", nullptr, true),
                  httpCertificateRejected);
        char status[statusTextCapacity];
        int32_t progress;
        readStatus(status, &progress);
        EXPECT_EQ(std::string(status),
                  std::string("Download failed - Certificate not accepted (127.0.0.1: ") + c.reason + ")");
        // A path was given, so this shows that a refused connection leaves no empty or partial
        // file behind.
        EXPECT_FALSE(std::filesystem::exists(folder.path("f.dat")));
    }
}

}  // namespace
