// What the cloud download needs from the command-line program: its map list
// is the usable working maps of the program folder; it has no status page,
// and a render request is only a note on the terminal (the command-line
// program renders when asked to, with "lumaterra render").
#pragma once
#include <cstdint>

void installTerminalCloudFrontEnd();

// The same map list, with the render requests of new clouds handed to the
// given function (the daemon renders the wallpaper again).
void installCloudFrontEnd(void (*renderRequested)(int32_t copy));
