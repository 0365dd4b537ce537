// The timer's work (windows/core/scheduler.h). Win32 only.
#include "windows/core/scheduler.h"

#include "clouds/cloud_download.h"
#include "platform/clock.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "windows/core/app_state.h"
#include "windows/core/messages.h"
#include "windows/core/render_schedule.h"
#include "windows/core/render_slots.h"
#include "windows/desktop/desktop_integration.h"
#include "windows/resources/resource_ids.h"

// Each tick starts a due cloud download, requests due renders, installs a finished wallpaper and
// reports worker errors, in that order. The workers leave their outcome in renderSlots and the
// preview results, which later ticks pick up. Calls to the desktop and the download go through
// schedulerHooks.
std::atomic<uint8_t> timerBusy{0};
int64_t lastMinuteTick = 0;

SchedulerHooks programSchedulerHooks()
{
    return SchedulerHooks{readScreenSaverActive, isDesktopVisible, checkWallpaper, applyWallpaper, startCloudDownload};
}

SchedulerHooks schedulerHooks = programSchedulerHooks();

namespace {

void startMinuteWork(int64_t now)
{
    // lastMinuteTick starts at 0, so the first tick passes at once; it moves on only when a
    // download is requested.
    if (now - lastMinuteTick >= 60 && preferences.cloudDataMode != cloudManual) {
        schedulerHooks.startCloudDownload(cloudScheduled);
        lastMinuteTick = now;
    }
}

// A finished wallpaper goes onto the desktop only where someone can see it.
void installReadyWallpaper(bool screenSaverShowing)
{
    ViewSettings& wallpaper = viewCopies[wallpaperCopy];
    if (!wallpaperReady || renderSlots[0].result != 0 || !wallpaper.active)
        return;
    // wallpaperReady stays set here, so a later tick installs the picture.
    if (!screenSaverShowing && !schedulerHooks.isDesktopVisible())
        return;
    // A failed check switches the copy off, and dueRenders then stops asking for it.
    wallpaper.active = schedulerHooks.checkWallpaper() ? 1 : 0;
    wallpaperReady = 0;
    if (wallpaper.active)
        renderSlots[0].result = schedulerHooks.applyWallpaper(1);
}

// Shows a worker's code once and clears it.
void reportResult(std::atomic<int32_t>& result, UINT stringId)
{
    // Read and cleared in one step before the message box opens, so a code stored meanwhile is not
    // lost.
    int32_t code = result.exchange(0);
    if (code != 0)
        showMessage(stringId, MB_ICONEXCLAMATION, static_cast<int>(code));
}

void reportErrors()
{
    if (viewCopies[activeCopy].mapName[0] == '\0')
        return;  // the main dialog has found the map missing; the codes wait
    reportResult(renderSlots[0].result, IDS_WALLPAPER_NOT_UPDATED);
    reportResult(renderSlots[1].result, IDS_SCREEN_SAVER_NOT_UPDATED);
    reportResult(screenPreview.result, IDS_SCREEN_PREVIEW_NOT_UPDATED);
    reportResult(mapPreview.result, IDS_MAP_PREVIEW_NOT_UPDATED);
}

}  // namespace

void schedulerTickAt(int64_t now)
{
    // A message box can dispatch timer messages while it is open; such a nested tick returns here.
    if (timerBusy.exchange(1))
        return;
    startMinuteWork(now);
    bool screenSaverShowing = schedulerHooks.readScreenSaverActive() != 0;
    int32_t which = dueRenders(viewCopies[wallpaperCopy], viewCopies[screenSaverCopy], screenSaverShowing, now);
    // Called even with -1, because that still starts a pending slot.
    requestRender(which, which, false);
    installReadyWallpaper(screenSaverShowing);
    reportErrors();
    timerBusy = 0;
}

void schedulerTick()
{
    schedulerTickAt(utcNowSeconds());
}
