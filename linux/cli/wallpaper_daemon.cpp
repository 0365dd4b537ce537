// The Linux wallpaper scheduler.
#include "linux/cli/wallpaper_daemon.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "base/status_report.h"
#include "linux/cli/cloud_front_end.h"
#include "linux/cli/saved_views.h"
#include "clouds/cloud_download.h"
#include "clouds/cloud_preparation.h"
#include "platform/clock.h"
#include "settings/preferences.h"
#include "settings/settings_files.h"

std::atomic<bool> daemonStopRequested{false};

namespace {

std::atomic<bool> cloudsRenewed{false};
FILE* daemonLog = nullptr;
int64_t logMoment = 0;

void noteNewClouds(int32_t copy)
{
    if (copy == wallpaperCopy)
        cloudsRenewed = true;
}

void logLine(const char* format, const char* text)
{
    std::time_t t = static_cast<std::time_t>(logMoment);
    std::tm utc;
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(daemonLog, "%s ", stamp);
    std::fprintf(daemonLog, format, text);
    std::fputc('\n', daemonLog);
    std::fflush(daemonLog);
}

std::string downloadPeer;  // where the running download goes

// The download's own status lines ("Download failed - ..."), one log line
// each, a failure with the server or proxy it could not reach.
void logStatus(const char* text, int32_t progress)
{
    static char last[statusTextCapacity] = "";
    if (progress > 0 || !text || !*text || std::strcmp(text, last) == 0)
        return;
    std::snprintf(last, sizeof last, "%s", text);
    logLine("clouds: %s", statusWithPeer(text, downloadPeer).c_str());
}

void sleepTick(uint32_t milliseconds)
{
    for (uint32_t slept = 0; slept < milliseconds && !daemonStopRequested; slept += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds - slept < 20 ? milliseconds - slept : 20));
}

void renderAndSet(const DaemonOptions& options, int64_t now)
{
    ViewSettings& live = viewCopies[wallpaperCopy];
    live.lastRenderTime = now;  // the interval counts from the start of a render
    if (!live.updateEnabled) {
        saveSavedSettings();
        return;
    }
    WallpaperRequest request = options.request;
    request.moment = now;
    WallpaperOutcome outcome;
    int32_t code = updateDesktopWallpaper(request, live, &outcome);
    saveSavedSettings();
    if (code == 0)
        logLine("wallpaper: %s", outcome.picturePath.c_str());
    else
        logLine("wallpaper: %s; the last picture stays", (outcome.problem + " (error " + std::to_string(code) + ")").c_str());
}

// A fresh data folder has no cloud maps yet: they are made from the
// installed cloud data at start, as the Windows program does, so that the
// first pictures do not wait for a download to have clouds.
void makeMissingCloudMaps()
{
    downloadPeer.clear();
    int32_t code = prepareCloudMaps(false);
    if (code != 0)
        logLine("clouds: the missing cloud maps could not be made (error %s); the pictures have no clouds until a "
                "download brings new data",
                std::to_string(code).c_str());
}

}  // namespace

int runWallpaperDaemon(const DaemonOptions& options, FILE* log)
{
    daemonLog = log;
    setStatusDisplay(logStatus);
    installCloudFrontEnd(noteNewClouds);
    int64_t lastMinuteTick = 0;
    int64_t tick = 0;
    logMoment = options.clockStep ? options.clockStart : utcNowSeconds();
    logLine("started on %s", desktopName(options.request.desktop));
    makeMissingCloudMaps();
    while (!daemonStopRequested) {
        int64_t now = options.clockStep ? options.clockStart + tick * options.clockStep : utcNowSeconds();
        logMoment = now;
        if (now - lastMinuteTick >= 60 && preferences.cloudDataMode != 2) {
            lastMinuteTick = now;
            downloadPeer = cloudDownloadPeer();
            runCloudDownload(cloudScheduled, now);
            savePreferenceRecords();
        }
        const ViewSettings& live = viewCopies[wallpaperCopy];
        bool due = live.active && now - live.lastRenderTime > static_cast<int64_t>(live.updateMinutes) * 60;
        if (due || cloudsRenewed.exchange(false))
            renderAndSet(options, now);
        tick++;
        sleepTick(options.tickMilliseconds);
    }
    logLine("%s", "stopped");
    setStatusDisplay(nullptr);
    return 0;
}
