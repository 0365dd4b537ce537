// The scheduler: the work of the main dialog's one-second timer. Once a
// minute it starts the scheduled cloud-download check; every second it asks
// for the pictures whose interval has passed, installs a finished wallpaper
// once some of the desktop can be seen (or the screen saver shows), and
// shows the errors that the workers left behind, each once. Win32 only.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<uint8_t> timerBusy;  // set while a tick runs (and while the main dialog refreshes)
extern int64_t lastMinuteTick;

// What a tick asks of the desktop and of the cloud download; the program's
// own functions unless a test puts others in.
struct SchedulerHooks {
    int32_t (*readScreenSaverActive)();
    bool (*isDesktopVisible)();
    bool (*checkWallpaper)();
    int32_t (*applyWallpaper)(int32_t install);
    int32_t (*startCloudDownload)(int32_t kind);
};
extern SchedulerHooks schedulerHooks;
SchedulerHooks programSchedulerHooks();

// One tick at the moment now (seconds since 1970).
void schedulerTickAt(int64_t now);
// One tick at the clock's moment.
void schedulerTick();
