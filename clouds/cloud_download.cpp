// The cloud download thread, its due test and the map widths it makes cloud
// maps for. Platform-independent: the thread is a C++ thread, its priority
// goes through platform/thread_priority.h.
#include "clouds/cloud_download.h"

#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "base/folders.h"
#include "base/path_format.h"
#include "base/status_report.h"
#include "clouds/cloud_maps.h"
#include "clouds/cloud_photo.h"
#include "mapdata/map_container.h"
#include "net/http_client.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/small_files.h"
#include "platform/thread_priority.h"
#include "settings/preferences.h"

// Runs one cloud download at a time, from the due test through the fetch to new maps and render
// requests. startCloudDownload does it on a detached thread and runCloudDownload on the caller's;
// both must win downloadRunning first and then share runDownloadSteps. The times and URLs of each
// cloud type live in dynamicState, which the steps change in place without a lock, and it is left
// to the caller to save them. Front-end calls are made on whichever thread does the run.
std::atomic<bool> downloadRunning{false};
uint32_t refusedDownloadPauseMilliseconds = 1000;

namespace {

CloudDownloadHooks hooks;

// Copies a record's text field, which may fill its field without a zero.
template <size_t N>
void copyField(char (&to)[N + 1], const char (&from)[N])
{
    // A full field has no zero within its N bytes; the target's extra byte leaves room for one.
    size_t length = strnlen(from, N);
    std::memcpy(to, from, length);
    to[length] = '\0';
}

// The per-type fields of the dynamic state.
struct CloudTypeState {
    char* url;
    char* lastModified;
    int64_t* lastDownload;
    int64_t* lastCheck;
    const char* fileName;
    const char* arrivingName;  // where a download lands until it is known to be cloud data
    const char* builtInUrl;
    bool (*isCloudData)(const char* path);
};

CloudTypeState stateOf(int32_t type)
{
    if (type == 0)
        return CloudTypeState{dynamicState.clouds1Url,
                              dynamicState.clouds1LastModified,
                              &dynamicState.clouds1LastDownload,
                              &dynamicState.clouds1LastCheck,
                              "Clouds1.net",
                              "Clouds1.new",
                              builtInClouds1Url(),
                              isSyntheticCloudData};
    return CloudTypeState{dynamicState.clouds2Url,
                          dynamicState.clouds2LastModified,
                          &dynamicState.clouds2LastDownload,
                          &dynamicState.clouds2LastCheck,
                          "Clouds2.net",
                          "Clouds2.new",
                          builtInClouds2Url(),
                          isSatelliteCloudData};
}

void resetUrl(char* url, const char* builtIn)
{
    // Clearing the whole field first leaves its last byte zero, which strncpy would not write for
    // a URL that fills the rest. Both types' URL fields are handled with the size of clouds1Url.
    std::memset(url, 0, sizeof dynamicState.clouds1Url);
    std::strncpy(url, builtIn, sizeof dynamicState.clouds1Url - 1);
}

// Keeps the outcome of the last try for "clouds status" and the status
// page: the file "CloudDownload.txt" of the data folder.
void recordLastTry(const std::string& outcome, const std::string& replacedUrl)
{
    char path[maxPathLength];
    std::string text = outcome + "\n" + replacedUrl + "\n";
    if (formatPath(path, sizeof path, "%s\\%s", dataFolder, cloudTryFileName))
        writeSmallFile(path, text.data(), text.size());
}

// A failure puts the built-in URL back; the status says so, naming the
// user's URL it replaces.
void reportFailure(const CloudTypeState& state, const char* failure, const char* previousUrl)
{
    resetUrl(state.url, state.builtInUrl);
    std::string replaced = std::strcmp(previousUrl, state.builtInUrl) != 0 ? previousUrl : "";
    std::string text = failure;
    if (!replaced.empty())
        text += "; the built-in URL is used again in place of " + replaced;
    reportStatus(text.c_str(), 0);
    recordLastTry(failure, replaced);
}

// Fetches the data file of the type; true when a new file arrived. The
// credentials go only with the satellite download. A download lands in a
// file of its own and replaces the data file only when it is cloud data.
bool fetchCloudData(int32_t type, int64_t now)
{
    CloudTypeState state = stateOf(type);
    *state.lastCheck = now;
    // The stored texts may fill their fields without a terminating zero.
    state.url[sizeof dynamicState.clouds1Url - 1] = '\0';
    state.lastModified[sizeof dynamicState.clouds1LastModified - 1] = '\0';
    char previousUrl[sizeof dynamicState.clouds1Url], previousDate[sizeof dynamicState.clouds1LastModified];
    std::memcpy(previousUrl, state.url, sizeof previousUrl);
    std::memcpy(previousDate, state.lastModified, sizeof previousDate);
    char target[maxPathLength], arriving[maxPathLength];
    if (!formatPath(target, sizeof target, "%s\\%s", dataFolder, state.fileName) ||
        !formatPath(arriving, sizeof arriving, "%s\\%s", dataFolder, state.arrivingName)) {
        reportFailure(state, downloadStatusText(httpFileCreateFailed).c_str(), previousUrl);
        return false;
    }
    char userName[sizeof preferences.cloudUserName + 1] = "", password[sizeof preferences.cloudPassword + 1] = "";
    if (type == 1) {
        copyField(userName, preferences.cloudUserName);
        copyField(password, preferences.cloudPassword);
    }
    std::string outcome;
    int32_t result = downloadKeepingOutcome(state.url, arriving, sizeof dynamicState.clouds1Url, userName, password,
                                            state.lastModified, true, &outcome);
    std::memset(password, 0, sizeof password);
    std::string failure = outcome;
    if (result == httpOk && !state.isCloudData(arriving)) {
        result = cloudDataNotRecognised;
        failure = notCloudDataText;
    } else if (result == httpOk && !moveFileReplacing(arriving, target)) {
        result = httpFileCreateFailed;
        failure = downloadStatusText(httpFileCreateFailed);
    }
    deleteFile(arriving);
    if (result == httpOk || result == httpNotModified) {
        if (result == httpOk)
            *state.lastDownload = now;
        reportStatus(outcome.c_str(), 0);
        recordLastTry(outcome, "");
        return result == httpOk;
    }
    // The date of a file that did not arrive must not make the next
    // request a conditional one.
    std::memcpy(state.lastModified, previousDate, sizeof previousDate);
    reportFailure(state, failure.c_str(), previousUrl);
    return false;
}

void generateCloudMaps(int32_t type)
{
    int32_t widths[maxCloudMapWidths];
    int32_t count = collectCloudMapWidths(widths);
    for (int32_t k = 0; k < count; k++) {
        // The new data file is transformed once, with the first width; the later widths use that
        // result.
        if (type == 0)
            generateCloudMap1(widths[k], k == 0);
        else
            generateCloudMap2(widths[k]);
    }
}

// Every step of a run after the flag is set, up to the closing step.
void runDownloadSteps(int32_t kind, int64_t now)
{
    int32_t type = preferences.cloudType == 0 ? 0 : 1;
    if (preferences.cloudDataMode != 0 && kind != cloudCloseOnly) {
        bool due = kind == cloudForced || isCloudDataDue(type, kind == cloudManual, now);
        if (kind == cloudManual || kind == cloudForced)
            *stateOf(type).lastCheck = now;
        if (!due) {
            if (kind == cloudManual || kind == cloudForced)
                reportStatus("No new data available", 0);
        } else if (fetchCloudData(type, now)) {
            generateCloudMaps(type);
            if (hooks.requestRender) {
                hooks.requestRender(0);
                hooks.requestRender(1);
            }
        }
    }
    if (hooks.statusPageOpen && hooks.statusPageOpen() && hooks.refreshStatusPage)
        hooks.refreshStatusPage();
}

void downloadThread(int32_t kind, int64_t now)
{
    if (preferences.lowThreadPriority)
        lowerCurrentThreadPriority();
    runDownloadSteps(kind, now);
    // Cleared last, so no second run can start while this one still uses the shared state.
    downloadRunning = false;
}

}  // namespace

bool readLastCloudTry(std::string* outcome, std::string* replacedUrl)
{
    char path[maxPathLength];
    char text[4096];
    int64_t length = formatPath(path, sizeof path, "%s\\%s", dataFolder, cloudTryFileName)
                         ? readSmallFile(path, text, sizeof text - 1)
                         : -1;
    if (length <= 0)
        return false;
    std::string whole(text, static_cast<size_t>(length));
    size_t end = whole.find('\n');
    *outcome = whole.substr(0, end);
    std::string rest = end == std::string::npos ? "" : whole.substr(end + 1);
    *replacedUrl = rest.substr(0, rest.find('\n'));
    return !outcome->empty();
}

void setCloudDownloadHooks(const CloudDownloadHooks& given)
{
    hooks = given;
}

int32_t collectCloudMapWidths(int32_t widths[maxCloudMapWidths])
{
    char names[maxCloudMapWidths][maxPathLength];
    int32_t entries = hooks.listMapNames ? hooks.listMapNames(names, maxCloudMapWidths) : 0;
    int32_t count = 0;
    for (int32_t e = 0; e < entries && e < maxCloudMapWidths; e++) {
        names[e][maxPathLength - 1] = '\0';
        char path[maxPathLength];
        ViewSettings size = {};
        if (!formatPath(path, sizeof path, "%s\\%s.%s", programFolder, names[e], "map") ||
            readMapTrailer(path, &size) < 0 || size.mapWidth < 2)
            continue;
        bool known = false;
        for (int32_t k = 0; k < count; k++)
            known = known || widths[k] == size.mapWidth;
        if (!known)
            widths[count++] = size.mapWidth;
    }
    return count;
}

bool isCloudDataDue(int32_t type, bool manual, int64_t now)
{
    CloudTypeState state = stateOf(type);
    int64_t reference = manual ? *state.lastDownload : *state.lastCheck;
    int64_t hours = preferences.downloadIntervalHours;
    if (hours == hiddenHourlyInterval)
        hours = 1;
    else if (manual || hours < 3)
        hours = 3;
    if (now - reference > hours * 3600)
        return true;
    if (manual && hooks.statusPageOpen && hooks.statusPageOpen()) {
        if (hooks.showStatusDirectly)
            hooks.showStatusDirectly("Downloading...");
        sleepMilliseconds(refusedDownloadPauseMilliseconds);
        reportStatus(nullptr, 0);
    }
    return false;
}

bool isCloudDataDue(int32_t type, bool manual)
{
    return isCloudDataDue(type, manual, utcNowSeconds());
}

bool runCloudDownload(int32_t kind, int64_t now)
{
    bool idle = false;
    if (!downloadRunning.compare_exchange_strong(idle, true))
        return false;
    runDownloadSteps(kind, now);
    downloadRunning = false;
    return true;
}

int32_t startCloudDownload(int32_t kind)
{
    // The flag is taken here, before the thread exists, so that a second
    // start right after the first finds it set.
    bool idle = false;
    if (!downloadRunning.compare_exchange_strong(idle, true))
        return cloudDownloadAlreadyRunning;
    int64_t now = utcNowSeconds();
    try {
        std::thread(downloadThread, kind, now).detach();
    } catch (const std::system_error&) {
        // No thread exists to clear the flag, so it is released here; otherwise every later start
        // would be refused.
        downloadRunning = false;
        return cloudThreadNotStarted;
    }
    return 0;
}
