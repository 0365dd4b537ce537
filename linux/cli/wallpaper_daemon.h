// The wallpaper scheduler of the Linux program: it sets a picture at its
// first tick, then renders the saved wallpaper view again once updateMinutes
// have passed since the last render started (and at once after new clouds,
// or when another command changed the saved settings, or on SIGHUP), sets it
// on the desktop, and once a minute runs the scheduled cloud-download check.
// It never writes a view record, so what "lumaterra settings" saves while it
// runs stays saved. A failed render or download keeps the last good picture
// and clouds. One log line per event. One daemon per data folder. It ends at
// the next tick after daemonStopRequested (SIGTERM, SIGINT).
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "linux/cli/desktop_update.h"

struct DaemonOptions {
    WallpaperRequest request;  // desktop, monitors, size; the moment comes from the clock
    uint32_t tickMilliseconds = 1000;
    // A fixed clock for trying the schedule out: the first tick is at
    // clockStart and each tick adds clockStep seconds. 0: the system clock.
    int64_t clockStart = 0;
    int64_t clockStep = 0;
};

extern std::atomic<bool> daemonStopRequested;
extern std::atomic<bool> daemonReloadRequested;  // SIGHUP: load the saved settings again

// Runs until daemonStopRequested; returns the exit status. The folders and
// the settings must be loaded.
int runWallpaperDaemon(const DaemonOptions& options, FILE* log);
