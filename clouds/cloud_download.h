// The cloud download: decides whether new cloud data is due, fetches the data
// file of the selected cloud type over HTTP or HTTPS, checks that it is
// cloud data, and after a new file has the cloud maps made again at every
// map width in use. It runs on a thread of its own, at most one at a time.
// Platform-independent; what it needs of the program around it (the map
// list, a status page, new renders) it calls through CloudDownloadHooks, a record
// declared here that each program fills in and hands over once.
//
// Use: setCloudDownloadHooks once at start-up; then startCloudDownload(kind) from
// the timer, the options page or a menu, or runCloudDownload(kind, now) to do
// the same work on the calling thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// Kinds of a download run.
enum CloudDownloadKind : int32_t {
    cloudCloseOnly = 0,  // the options dialog closed: only the closing step
    cloudScheduled = 1,  // the main timer's check
    cloudManual = 2,     // "Download Now", the "Download Clouds" menu entry
    cloudForced = 3,     // "Download Now" with Ctrl and Shift: no due test
};

// A download that is not cloud data: its code and status text.
constexpr int32_t cloudDataNotRecognised = 19;
constexpr const char* notCloudDataText = "Download failed - The file is not cloud data";

// The file of the data folder that keeps the last try's outcome (first
// line) and the user's URL a failure replaced with the built-in one (second
// line, empty when none).
constexpr const char* cloudTryFileName = "CloudDownload.txt";

// Reads that file: false when no try is recorded yet.
bool readLastCloudTry(std::string* outcome, std::string* replacedUrl);

// Result codes of startCloudDownload.
constexpr int32_t cloudThreadNotStarted = 3;
constexpr int32_t cloudDownloadAlreadyRunning = 60;

constexpr int32_t maxCloudMapWidths = 16;
constexpr int32_t hiddenHourlyInterval = -5173;  // typed into the Clouds page: check every hour

// What the download needs from the program around it. Any entry may be left out.
struct CloudDownloadHooks {
    // Copies the names of the program's map list (without extension), at
    // most `capacity` of them, each into 260 bytes; returns the count.
    int32_t (*listMapNames)(char (*names)[260], int32_t capacity) = nullptr;
    // Renders the picture of a view copy again (0 wallpaper, 1 screen saver).
    void (*requestRender)(int32_t copy) = nullptr;
    // True while an options page with a status line is open.
    bool (*statusPageOpen)() = nullptr;
    // Shows a text in the open status page's line directly, without storing it.
    void (*showStatusDirectly)(const char* text) = nullptr;
    // Tells the open status page to show the download times again.
    void (*refreshStatusPage)() = nullptr;
};

void setCloudDownloadHooks(const CloudDownloadHooks& hooks);

// Set while a download run is going on.
extern std::atomic<bool> downloadRunning;

// How long "Downloading..." stays before a refused manual download says so
// (1000 ms; tests shorten it).
extern uint32_t refusedDownloadPauseMilliseconds;

// Starts the download thread: 0, 60 when one is running already (nothing
// else happens), 3 when the thread cannot be created.
int32_t startCloudDownload(int32_t kind);

// The download thread's work, on the calling thread, at the moment `now`
// (seconds since 1970). Sets downloadRunning for its duration; a run already
// going on makes it return false at once.
bool runCloudDownload(int32_t kind, int64_t now);

// True when new data of the cloud type is due at `now`: a full interval has
// passed since the last check (or, manual, since the last download). A
// refused manual download shows it on the open status page.
bool isCloudDataDue(int32_t type, bool manual, int64_t now);
bool isCloudDataDue(int32_t type, bool manual);

// The map widths in use: the widths of the working maps the map list names,
// each once, in the order of first appearance. Returns the count.
int32_t collectCloudMapWidths(int32_t widths[maxCloudMapWidths]);
