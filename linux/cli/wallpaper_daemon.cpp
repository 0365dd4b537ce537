// The Linux wallpaper scheduler.
#include "linux/cli/wallpaper_daemon.h"

#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>

#include "base/status_report.h"
#include "clouds/cloud_download.h"
#include "clouds/cloud_preparation.h"
#include "linux/cli/cloud_download_hooks.h"
#include "linux/cli/daemon_state.h"
#include "linux/cli/saved_views.h"
#include "linux/cli/settings_watch.h"
#include "platform/clock.h"
#include "settings/preferences.h"
#include "settings/settings_files.h"

std::atomic<bool> daemonStopRequested{false};
std::atomic<bool> daemonReloadRequested{false};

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
    for (uint32_t slept = 0; slept < milliseconds && !daemonStopRequested && !daemonReloadRequested; slept += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds - slept < 20 ? milliseconds - slept : 20));
}

// What the daemon keeps for itself: the saved records are the user's, and
// the daemon writes none of the views (only the download state, after a
// download), so a change made meanwhile by "lumaterra settings" stays.
struct Schedule {
    int64_t lastRender = INT64_MIN;  // the start of the last render; none yet: the first tick renders
    DaemonState state;
};

int64_t updateSeconds()
{
    return static_cast<int64_t>(viewCopies[wallpaperCopy].updateMinutes) * 60;
}

void renderAndSet(const DaemonOptions& options, int64_t now, Schedule& schedule)
{
    const ViewSettings& live = viewCopies[wallpaperCopy];
    schedule.lastRender = now;  // the interval counts from the start of a render
    schedule.state.nextMoment = now + updateSeconds();
    if (!live.updateEnabled) {
        recordDaemonState(schedule.state);
        return;
    }
    WallpaperRequest request = options.request;
    request.moment = now;
    WallpaperOutcome outcome;
    int32_t code = updateDesktopWallpaper(request, live, &outcome);
    if (code == 0) {
        schedule.state.lastMoment = now;
        schedule.state.lastPicture = outcome.picturePath;
    }
    recordDaemonState(schedule.state);
    if (code == 0)
        logLine("wallpaper: %s", outcome.picturePath.c_str());
    else
        logLine("wallpaper: %s; the last picture stays",
                (outcome.problem + " (error " + std::to_string(code) + ")").c_str());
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

// Loads the saved settings again when another command changed them (or on
// SIGHUP); true when the next picture is to be rendered at once.
bool followSettingsChanges(SettingsWatch& watch)
{
    bool asked = daemonReloadRequested.exchange(false);
    int changes = settingsChanges(watch, asked);
    if (!asked && changes == settingsUnchanged)
        return false;
    loadSavedSettings();
    logLine("settings: %s", asked ? "reloaded (SIGHUP)" : "reloaded (changed by another command)");
    return asked || (changes & wallpaperViewChanged) != 0 || (changes & preferencesChanged) != 0;
}

}  // namespace

int runWallpaperDaemon(const DaemonOptions& options, FILE* log)
{
    daemonLog = log;
    std::string problem;
    logMoment = options.clockStep ? options.clockStart : utcNowSeconds();
    if (!claimDaemonLock(&problem)) {
        logLine("%s", problem.c_str());
        return 1;
    }
    setStatusDisplay(logStatus);
    installCloudDownloadHooks(noteNewClouds);
    int64_t lastMinuteTick = 0;
    int64_t tick = 0;
    Schedule schedule;
    schedule.state = readDaemonState();
    schedule.state.pid = static_cast<long>(getpid());
    SettingsWatch watch;
    startSettingsWatch(watch);
    logLine("started on %s", desktopName(options.request.desktop));
    makeMissingCloudMaps();
    while (!daemonStopRequested) {
        int64_t now = options.clockStep ? options.clockStart + tick * options.clockStep : utcNowSeconds();
        logMoment = now;
        bool changed = followSettingsChanges(watch);
        if (now - lastMinuteTick >= 60 && preferences.cloudDataMode != 2) {
            lastMinuteTick = now;
            downloadPeer = cloudDownloadPeer();
            runCloudDownload(cloudScheduled, now);
            savePreferenceRecords();
            noteOwnSettingsWrites(watch);
        }
        const ViewSettings& live = viewCopies[wallpaperCopy];
        bool renewed = cloudsRenewed.exchange(false);
        bool due = schedule.lastRender == INT64_MIN || now - schedule.lastRender > updateSeconds();
        if (live.active && (due || changed || renewed))
            renderAndSet(options, now, schedule);
        tick++;
        sleepTick(options.tickMilliseconds);
    }
    stopSettingsWatch(watch);
    logLine("%s", "stopped");
    schedule.state.nextMoment = 0;
    recordDaemonState(schedule.state);
    releaseDaemonLock();
    setStatusDisplay(nullptr);
    return 0;
}
