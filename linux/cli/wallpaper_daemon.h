// The wallpaper scheduler of the Linux program: every tick it renders the
// saved wallpaper view again once updateMinutes have passed since the last
// render started (and at once after new clouds), sets it on the desktop, and
// once a minute runs the scheduled cloud-download check. A failed render or
// download keeps the last good picture and clouds. One log line per event.
// It ends at the next tick after stopDaemon (SIGTERM, SIGINT).
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "linux/cli/desktop_update.h"

struct DaemonOptions {
    WallpaperRequest request;         // desktop, monitors, size; the moment comes from the clock
    uint32_t tickMilliseconds = 1000;
    // A fixed clock for trying the schedule out: the first tick is at
    // clockStart and each tick adds clockStep seconds. 0: the system clock.
    int64_t clockStart = 0;
    int64_t clockStep = 0;
};

extern std::atomic<bool> daemonStopRequested;

// Runs until daemonStopRequested; returns the exit status. The folders and
// the settings must be loaded.
int runWallpaperDaemon(const DaemonOptions& options, FILE* log);
