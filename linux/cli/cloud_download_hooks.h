// What the cloud download needs from the command-line program: its map list
// is the usable working maps of the program folder; it has no status page,
// and a render request is only a note on the terminal (the command-line
// program renders when asked to, with "lumaterra render").
#pragma once
#include <cstdint>
#include <string>

void installTerminalCloudDownloadHooks();

// The same map list, with the render requests of new clouds handed to the
// given function (the daemon renders the wallpaper again).
void installCloudDownloadHooks(void (*renderRequested)(int32_t copy));

// Where the next cloud download goes, for a message: "proxy HOST:PORT" when
// the preferences name a proxy, else the server's "HOST[:PORT]" of the URL
// of the cloud type in use. Read it before the download: a failed download
// puts the built-in URL back.
std::string cloudDownloadPeer();

// A download's status text with the peer added to a failure:
// "Download failed - Can't connect to server (127.0.0.1:8080)".
std::string statusWithPeer(const char* status, const std::string& peer);
