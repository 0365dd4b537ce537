// Fuzz harness of the HTTP answers: a scripted peer on 127.0.0.1 answers one
// request per piece of the input (the status line, the header, the body; a
// redirect leads to the next piece), directly, through a proxy or, with the
// CONNECT answer first, through a tunnel. The first input byte picks the way
// and the credentials; the download routine writes the body to a file.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "net/http_client.h"
#include "tests/net/scripted_peer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::folders();
    if (size < 1)
        return 0;
    uint8_t way = data[0];
    std::vector<std::string> answers = fuzz::splitPieces(data + 1, size - 1, 4);
    std::vector<PeerScript> scripts;
    bool tunnel = (way & 3) == 2;
    if (tunnel && answers.size() >= 2) {
        // The CONNECT answer and the answer through the tunnel on one connection.
        scripts.push_back(PeerScript{true, {answers[0], answers[1]}, 0, 0});
        for (size_t i = 2; i < answers.size(); ++i)
            scripts.push_back(PeerScript{true, {answers[i]}, 0, 0});
    } else {
        for (const std::string& answer : answers)
            scripts.push_back(PeerScript{true, {answer}, 0, 0});
    }
    ScriptedPeer peer(scripts);
    if (!peer.listening())
        return 0;

    HttpClient client;
    client.connection.timeoutMs = 200;
    client.maxBodyBytes = 1 << 20;
    client.maxRedirects = 3;
    client.serverPort = peer.port();
    if ((way & 3) != 0)
        client.setProxy(tunnel, "127.0.0.1", peer.port(), (way & 4) ? "user" : nullptr, "secret");
    char url[httpUrlCapacity];
    std::snprintf(url, sizeof url, "%s", "http://127.0.0.1/Download/clouds1.dat");
    char lastModified[httpTextCapacity];
    std::snprintf(lastModified, sizeof lastModified, "%s", (way & 8) ? "Thu, 18 Jun 2026 12:00:00 GMT" : "");
    std::string target = fuzz::dataPath("download.net");
    downloadWith(client, url, (way & 16) ? target.c_str() : nullptr, sizeof url, (way & 32) ? "name" : "", "password",
                 (way & 64) ? lastModified : nullptr, true);
    return 0;
}
