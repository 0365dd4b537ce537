// The due test of the scheduler (windows/core/render_schedule.h). Platform-independent.
#include "windows/core/render_schedule.h"

#include "settings/view_settings.h"

// Compares each copy's last render time with its interval and folds both answers into one request
// code.
bool isRenderDue(const ViewSettings& copy, int64_t now)
{
    return now - copy.lastRenderTime > static_cast<int64_t>(copy.updateMinutes) * 60;
}

int32_t dueRenders(const ViewSettings& wallpaper, const ViewSettings& screenSaver, bool screenSaverShowing, int64_t now)
{
    // Starting at -1 makes the sums work: wallpaper alone -1 + 1 = 0, both 1 + 1 = 2.
    int32_t which = -1;
    if (screenSaver.active && isRenderDue(screenSaver, now) && screenSaverShowing)
        which = 1;
    if (wallpaper.active && isRenderDue(wallpaper, now))
        which += 1;
    return which;
}
