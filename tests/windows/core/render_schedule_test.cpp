// Which pictures the scheduler asks for: the update intervals, the active
// flags, and the screen-saver picture only while the screen saver shows.
#include <gtest/gtest.h>

#include "settings/view_settings.h"
#include "windows/core/render_schedule.h"

namespace {

ViewSettings copyWith(bool active, int64_t lastRenderTime, int32_t updateMinutes)
{
    ViewSettings s = wallpaperDefaults();
    s.active = active ? 1 : 0;
    s.lastRenderTime = lastRenderTime;
    s.updateMinutes = updateMinutes;
    return s;
}

}  // namespace

TEST(RenderSchedule, DueAfterTheIntervalOnly)
{
    const int64_t now = 1781784000;
    struct Case {
        bool wallpaperActive;
        int64_t wallpaperAge;
        bool screenSaverActive;
        int64_t screenSaverAge;
        int32_t minutes;
        bool screenSaverShowing;
        int32_t which;
    };
    const Case cases[] = {
        {true, 601, false, 0, 10, false, 0},     // the wallpaper's interval has passed
        {true, 600, false, 0, 10, false, -1},    // exactly the interval: not yet
        {false, 6000, false, 0, 10, false, -1},  // not active: never
        {true, 1, false, 0, 0, false, 0},        // 0 minutes: every tick after the last start
        {true, 0, false, 0, 0, false, -1},       // ... but not in the second it started
        {false, 0, true, 601, 10, false, -1},    // the screen saver does not show: not renewed
        {false, 0, true, 601, 10, true, 1},      // it shows: renewed
        {true, 601, true, 601, 10, true, 2},     // both due
        {true, 601, true, 601, 10, false, 0},   {true, 60, true, 601, 10, true, 1},
    };
    for (const Case& c : cases) {
        ViewSettings wallpaper = copyWith(c.wallpaperActive, now - c.wallpaperAge, c.minutes);
        ViewSettings screenSaver = copyWith(c.screenSaverActive, now - c.screenSaverAge, c.minutes);
        EXPECT_EQ(dueRenders(wallpaper, screenSaver, c.screenSaverShowing, now), c.which)
            << "ages " << c.wallpaperAge << "/" << c.screenSaverAge << ", " << c.minutes << " minutes";
    }
}

TEST(RenderSchedule, NeverRenderedIsDue)
{
    ViewSettings s = copyWith(true, 0, 1000);
    EXPECT_TRUE(isRenderDue(s, 1781784000));
}
