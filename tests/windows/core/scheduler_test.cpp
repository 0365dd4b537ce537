// The scheduler's ticks with real image workers on a small map: which
// pictures are rendered when, the wallpaper installed only where it can be
// seen, the once-a-minute cloud check, and every error shown once.
#include <windows.h>

#include "platform/file_ops.h"
#include "tests/file_bytes.h"
#include "tests/windows/core/app_test_support.h"
#include "windows/core/app_state.h"
#include "windows/core/scheduler.h"

namespace {

// The desktop and cloud calls of a tick, recorded.
struct FakeDesktop {
    // A zero-initialised FakeDesktop is the quiet case: no screen saver, an uncovered desktop, the
    // wallpaper accepted and its installation successful. A test changes just the answers it
    // needs.
    int32_t screenSaverActive = 0;
    bool desktopVisible = true;
    bool wallpaperOurs = true;
    // What the faked installation returns: 0 for success, any other value is the error code the
    // scheduler has to show.
    int32_t applyResult = 0;
    // The argument of each applyWallpaper call in order, so the size also counts the
    // installations.
    std::vector<int32_t> applied;
    std::vector<int32_t> cloudKinds;
};
// At namespace scope, so the hooks' lambdas reach it without a capture. SetUp replaces it, so no
// test sees the calls recorded by another.
FakeDesktop fake;

SchedulerHooks fakeHooks()
{
    SchedulerHooks calls;
    calls.readScreenSaverActive = [] { return fake.screenSaverActive; };
    calls.isDesktopVisible = [] { return fake.desktopVisible; };
    calls.checkWallpaper = [] { return fake.wallpaperOurs; };
    calls.applyWallpaper = [](int32_t install) {
        fake.applied.push_back(install);
        return fake.applyResult;
    };
    calls.startCloudDownload = [](int32_t kind) {
        fake.cloudKinds.push_back(kind);
        return 0;
    };
    return calls;
}

class SchedulerTest : public AppFolders {
protected:
    void SetUp() override
    {
        AppFolders::SetUp();
        fake = FakeDesktop{};
        schedulerHooks = fakeHooks();
        lastMinuteTick = utcNowSeconds();  // no cloud check unless a test wants one
        // Both copies were last rendered "now", so neither picture is due until a test calls
        // makeDue or sets an older time.
        now = utcNowSeconds();
        viewCopies[wallpaperCopy].lastRenderTime = now;
        viewCopies[screenSaverCopy].lastRenderTime = now;
    }
    void TearDown() override
    {
        // The hooks and lastMinuteTick are globals that outlive the fixture. They are put back
        // here so that later tests do not run against the fake.
        schedulerHooks = programSchedulerHooks();
        lastMinuteTick = 0;
        AppFolders::TearDown();
    }
    // One second more than the interval, because an age equal to the interval is not yet due. With
    // 10 minutes the last render lies 601 seconds back.
    void makeDue(int copy) { viewCopies[copy].lastRenderTime = now - viewCopies[copy].updateMinutes * 60 - 1; }
    bool pictureWritten(const char* name) { return fileExists(dataFile(name).c_str()); }

    int64_t now = 0;
};

TEST_F(SchedulerTest, DueWallpaperIsRenderedThenInstalledOnceTheDesktopShows)
{
    // A tick starts the render and does not wait for it. The finished render sets wallpaperReady,
    // and a later tick installs the picture and clears the flag.
    makeDue(wallpaperCopy);
    fake.desktopVisible = false;
    schedulerTickAt(now);
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(renderSlots[0].result, 0);
    // 54 bytes of bitmap headers and three bytes a pixel: 54 + 32 * 64 * 3 = 6198. The rows need
    // no padding, as their length is already a multiple of four.
    EXPECT_EQ(readBytes(dataFile("Lumaterra.bmp")).size(), 54u + 32 * 64 * 3);
    EXPECT_GE(viewCopies[wallpaperCopy].lastRenderTime, now);  // stamped at the start of the render
    EXPECT_EQ(wallpaperReady, 1);
    EXPECT_FALSE(pictureWritten("LMScrsvr.bmp"));

    schedulerTickAt(now + 1);  // the desktop is covered: the picture waits
    EXPECT_TRUE(fake.applied.empty());
    EXPECT_EQ(wallpaperReady, 1);

    fake.desktopVisible = true;
    schedulerTickAt(now + 2);
    EXPECT_EQ(fake.applied, std::vector<int32_t>{1});
    EXPECT_EQ(wallpaperReady, 0);
    // With wallpaperReady cleared, a further tick over the visible desktop must not install the
    // same picture again.
    schedulerTickAt(now + 3);
    EXPECT_EQ(fake.applied.size(), 1u);
}

TEST_F(SchedulerTest, ScreenSaverShowingInstallsTheWallpaperToo)
{
    makeDue(wallpaperCopy);
    // The desktop stays covered through the whole test, so the showing screen saver alone must be
    // enough for the installation.
    fake.desktopVisible = false;
    schedulerTickAt(now);
    ASSERT_TRUE(waitForRenders());
    fake.screenSaverActive = 1;
    schedulerTickAt(now + 1);
    EXPECT_EQ(fake.applied, std::vector<int32_t>{1});
}

TEST_F(SchedulerTest, ForeignWallpaperSwitchesOursOffWhenAsked)
{
    makeDue(wallpaperCopy);
    fake.wallpaperOurs = false;  // checkWallpaper: another program's wallpaper stays
    schedulerTickAt(now);
    ASSERT_TRUE(waitForRenders());
    // The hook's "no" has three effects: nothing is installed, the wallpaper copy becomes
    // inactive, and the ready flag is dropped so that later ticks do not try again.
    schedulerTickAt(now + 1);
    EXPECT_TRUE(fake.applied.empty());
    EXPECT_EQ(viewCopies[wallpaperCopy].active, 0);
    EXPECT_EQ(wallpaperReady, 0);
}

TEST_F(SchedulerTest, NothingBeforeTheInterval)
{
    // Exactly the interval, one second younger than makeDue would set. The unchanged time at the
    // end shows that no render was even begun.
    viewCopies[wallpaperCopy].lastRenderTime = now - viewCopies[wallpaperCopy].updateMinutes * 60;
    schedulerTickAt(now);
    EXPECT_FALSE(renderSlots[0].busy);
    ASSERT_TRUE(waitForRenders());
    EXPECT_FALSE(pictureWritten("Lumaterra.bmp"));
    EXPECT_EQ(viewCopies[wallpaperCopy].lastRenderTime, now - viewCopies[wallpaperCopy].updateMinutes * 60);
}

TEST_F(SchedulerTest, UpdateEveryClearedStampsTheTimeAndKeepsThePicture)
{
    ASSERT_TRUE(writeWholeFile(dataFile("Lumaterra.bmp").c_str(), {'o', 'l', 'd'}));
    viewCopies[wallpaperCopy].updateEnabled = 0;
    makeDue(wallpaperCopy);
    schedulerTickAt(now);
    ASSERT_TRUE(waitForRenders());
    EXPECT_GE(viewCopies[wallpaperCopy].lastRenderTime, now);
    EXPECT_EQ(readBytes(dataFile("Lumaterra.bmp")).size(), 3u);
    EXPECT_EQ(renderSlots[0].result, 0);
    EXPECT_EQ(wallpaperReady, 0);
}

TEST_F(SchedulerTest, ScreenSaverPictureOnlyWhileItShows)
{
    makeDue(screenSaverCopy);
    schedulerTickAt(now);
    ASSERT_TRUE(waitForRenders());
    EXPECT_FALSE(pictureWritten("LMScrsvr.bmp"));

    fake.screenSaverActive = 1;
    schedulerTickAt(now + 1);
    ASSERT_TRUE(waitForRenders());
    EXPECT_TRUE(pictureWritten("LMScrsvr.bmp"));
    EXPECT_EQ(wallpaperReady, 0);  // only the wallpaper's render makes it ready
}

TEST_F(SchedulerTest, BothDueRendersTheWallpaperFirst)
{
    makeDue(wallpaperCopy);
    makeDue(screenSaverCopy);
    fake.screenSaverActive = 1;
    schedulerTickAt(now);
    // The worker may finish before this line runs, so either a busy slot or a written file counts
    // as started.
    EXPECT_TRUE(renderSlots[0].busy || pictureWritten("Lumaterra.bmp"));
    EXPECT_EQ(renderSlots[1].pending, 1);
    // Waiting finishes the wallpaper but does not start the pending picture. That takes another
    // tick, which is why LMScrsvr.bmp must still be absent below.
    ASSERT_TRUE(waitForRenders());
    EXPECT_TRUE(pictureWritten("Lumaterra.bmp"));
    EXPECT_FALSE(pictureWritten("LMScrsvr.bmp"));
    schedulerTickAt(now + 1);  // the pending screen-saver picture starts now
    ASSERT_TRUE(waitForRenders());
    EXPECT_TRUE(pictureWritten("LMScrsvr.bmp"));
}

TEST_F(SchedulerTest, CloudCheckOnceAMinuteUnlessManual)
{
    preferences.cloudDataMode = 1;
    // A last check at 0 lies far in the past, so the first tick checks at once. The tick at 59
    // seconds is too early and the one at 60 is on time: two calls from three ticks.
    lastMinuteTick = 0;
    schedulerTickAt(now);
    schedulerTickAt(now + 59);
    schedulerTickAt(now + 60);
    EXPECT_EQ(fake.cloudKinds, (std::vector<int32_t>{1, 1}));
    preferences.cloudDataMode = 2;
    // 140 seconds after the last check one would be due again, but mode 2 starts none, so the
    // count stays at two.
    schedulerTickAt(now + 200);
    EXPECT_EQ(fake.cloudKinds.size(), 2u);
}

TEST_F(SchedulerTest, RenderErrorIsShownOnce)
{
    // No map has this name, so the render ends with error 38 in its slot.
    std::snprintf(viewCopies[wallpaperCopy].mapName, 64, "%s", "Missing");
    activeCopy = wallpaperCopy;
    requestRender(0, 0, false);
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(renderSlots[0].result, 38);
    MessageBoxWatcher boxes;
    schedulerTickAt(utcNowSeconds());
    // The first tick shows the box and resets the slot's result to 0, so the second finds nothing
    // to report.
    schedulerTickAt(utcNowSeconds());
    std::vector<std::string> shown = boxes.texts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "The wallpaper image could not be updated!\nError code: 38.");
    EXPECT_EQ(renderSlots[0].result, 0);
}

TEST_F(SchedulerTest, ErrorsWaitWhileTheMapNameIsEmpty)
{
    // The error is put straight into the slot; no render is needed to test how it is shown.
    renderSlots[1].result = 44;
    activeCopy = screenSaverCopy;
    viewCopies[screenSaverCopy].mapName[0] = '\0';
    MessageBoxWatcher boxes;
    schedulerTickAt(now);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(renderSlots[1].result, 44);
    // The held-back error was kept, not dropped: once the copy names a map again, the next tick
    // shows it.
    std::snprintf(viewCopies[screenSaverCopy].mapName, 64, "%s", "Tiny");
    schedulerTickAt(now + 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"The screen saver image could not be updated!\nError code: 44."});
}

TEST_F(SchedulerTest, FailedInstallationIsShownInTheSameTick)
{
    makeDue(wallpaperCopy);
    // The render itself succeeds; 7 comes from the installation and must be reported by the very
    // tick that tried it.
    fake.applyResult = 7;
    schedulerTickAt(now);
    ASSERT_TRUE(waitForRenders());
    MessageBoxWatcher boxes;
    schedulerTickAt(now + 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"The wallpaper image could not be updated!\nError code: 7."});
    schedulerTickAt(now + 2);
    EXPECT_EQ(fake.applied.size(), 1u);  // not again before the next render
}

TEST_F(SchedulerTest, PreviewErrorsHaveTheirOwnTexts)
{
    // Both errors wait at the same tick, which must show two boxes, the screen preview's first.
    screenPreview.result = 5;
    mapPreview.result = 6;
    MessageBoxWatcher boxes;
    schedulerTickAt(now);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"The screen preview could not be updated!\nError code: 5.",
                                                       "The map preview could not be updated!\nError code: 6."}));
}

TEST_F(SchedulerTest, RequestWithCancelRestartsTheRunningRender)
{
    // A large picture keeps the first render busy long enough for the second request to find it
    // running.
    screenWidth = 1280;
    screenHeight = 1024;
    ASSERT_EQ(requestRender(0, 0, false), 0);
    ASSERT_EQ(requestRender(0, 0, true), 0);  // cancels, waits, and starts it again
    EXPECT_TRUE(renderSlots[0].busy || wallpaperReady);
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(renderSlots[0].result, 0);
    EXPECT_EQ(wallpaperReady, 1);
    // 54 + 1024 * 1280 * 3 = 3932214 bytes: the restarted render wrote a whole picture, not one
    // cut short by the cancel.
    EXPECT_EQ(readBytes(dataFile("Lumaterra.bmp")).size(), 54u + 1024u * 1280 * 3);
}

}  // namespace
