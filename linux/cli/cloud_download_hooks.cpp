// The command-line program's side of the cloud download.
#include "linux/cli/cloud_download_hooks.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "clouds/cloud_download.h"
#include "mapdata/working_map_list.h"
#include "settings/preferences.h"

namespace {

void noteRenderRequest(int32_t copy)
{
    // Has the signature of the requestRender hook; copy 0 is the wallpaper, any other value the
    // screen saver. It only prints, and nothing is rendered.
    std::fprintf(stderr, "New clouds: the %s picture is due again (lumaterra render)\n",
                 copy == 0 ? "wallpaper" : "screen-saver");
}

}  // namespace

void installTerminalCloudDownloadHooks()
{
    // Hooks not assigned here keep what CloudDownloadHooks initializes them to.
    CloudDownloadHooks frontEnd;
    frontEnd.listMapNames = copyWorkingMapNames;
    frontEnd.requestRender = noteRenderRequest;
    setCloudDownloadHooks(frontEnd);
}

void installCloudDownloadHooks(void (*renderRequested)(int32_t copy))
{
    CloudDownloadHooks frontEnd;
    frontEnd.listMapNames = copyWorkingMapNames;
    frontEnd.requestRender = renderRequested;
    setCloudDownloadHooks(frontEnd);
}

std::string cloudDownloadPeer()
{
    // strnlen bounds the read to the field, so a host name that fills the array without a
    // terminator is still read correctly.
    if (preferences.proxyMode == 1)
        return "proxy " +
               std::string(preferences.proxyHost, strnlen(preferences.proxyHost, sizeof preferences.proxyHost)) + ":" +
               std::to_string(preferences.proxyPort);
    const char* url = preferences.cloudType == 0 ? dynamicState.clouds1Url : dynamicState.clouds2Url;
    std::string text(url, strnlen(url, sizeof dynamicState.clouds1Url));
    // "//host:81/a.jpg" gives start 2 and a slash at 9, hence "host:81". Without "//" the host
    // begins at 0; without a later slash the length is huge and substr stops at the end of the
    // text.
    size_t start = text.find("//");
    start = start == std::string::npos ? 0 : start + 2;
    return text.substr(start, text.find('/', start) - start);
}

std::string statusWithPeer(const char* status, const std::string& peer)
{
    // A status that names what the connection met names the host already.
    if (std::strncmp(status, "Download failed", 15) != 0 || peer.empty() || std::strchr(status, '(') != nullptr)
        return status;
    return std::string(status) + " (" + peer + ")";
}
