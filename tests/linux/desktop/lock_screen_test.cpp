// The lock screen's picture: GNOME's key set and read back on a private
// session bus; the desktops whose lock screen keeps no picture of its own
// refuse with a sentence and touch nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "linux/desktop/desktop_wallpaper.h"
#include "linux/desktop/lock_screen.h"
#include "linux/desktop/spawn.h"

namespace {

// Checks which desktops accept a lock screen picture and how the rest refuse. The table test calls
// setLockScreenPicture only for kinds expected to be unsupported, so it needs no session bus; the
// SessionBusLockScreen test sets GNOME's key and reads it back with gsettings.
TEST(LockScreen, OnlyDesktopsWithALockScreenPictureTakeOne)
{
    struct Case {
        DesktopKind kind;
        bool supported;
    };
    const Case cases[] = {{desktopGnome, true}, {desktopKde, true},     {desktopCinnamon, false},
                          {desktopMate, false}, {desktopXfce, false},   {desktopSway, false},
                          {desktopX11, false},  {desktopUnknown, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(desktopName(c.kind));
        EXPECT_EQ(lockScreenPictureSupported(c.kind), c.supported);
        // Stops before the setter for supported kinds, which would otherwise change the settings
        // of the session running the test.
        if (c.supported)
            continue;
        std::string problem;
        EXPECT_EQ(setLockScreenPicture(c.kind, "/tmp/LumaterraLock-1.png", &problem), wallpaperNothingToSet);
        EXPECT_NE(problem.find("takes no picture of its own"), std::string::npos) << problem;
    }
}

class SessionBusLockScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("LUMATERRA_PRIVATE_SESSION_BUS"))
            GTEST_SKIP() << "runs under dbus-run-session (ctest SessionBusDesktop)";
    }
};

TEST_F(SessionBusLockScreen, GnomeKeyFollowsEachNewPicture)
{
    // The second path differs from the first, so a stale key fails, and its space and apostrophe
    // exercise the quoting.
    for (const char* path : {"/tmp/LumaterraLock-1.png", "/tmp/it's here/LumaterraLock-2.png"}) {
        std::string problem;
        ASSERT_EQ(setLockScreenPicture(desktopGnome, path, &problem), wallpaperSet) << problem;
        std::string shown;
        runProgram({"gsettings", "get", "org.gnome.desktop.screensaver", "picture-uri"}, &shown);
        // Compared untrimmed, so the newline printed by gsettings is part of the expected text.
        EXPECT_EQ(shown, gvariantString(fileUri(path)) + "\n");
    }
}

}  // namespace
