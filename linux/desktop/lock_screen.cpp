// The lock-screen pictures of the desktops (linux/desktop/lock_screen.h).
#include "linux/desktop/lock_screen.h"

#include <vector>

#include "linux/desktop/desktop_wallpaper.h"
#include "linux/desktop/spawn.h"

namespace {

// Gives a lock screen its own picture on GNOME and KDE, answering with the wallpaper result codes.
// setLockScreenPicture picks the route by desktop: GNOME's goes through gsettingsSet, which reads
// the key back, while KDE's is written by a helper program whose exit status alone decides
// success. Both routes hand over the path as a file URI.
int32_t setKdeLockScreen(const std::string& path, std::string* problemOut)
{
    // With neither tool installed this falls back to kwriteconfig5, so the check below covers
    // both.
    const char* tool = programInPath("kwriteconfig6") ? "kwriteconfig6" : "kwriteconfig5";
    if (!programInPath(tool)) {
        *problemOut = "neither kwriteconfig6 nor kwriteconfig5 is installed";
        return wallpaperToolMissing;
    }
    // Each --group goes one level deeper: Greeter, Wallpaper, org.kde.image, General.
    std::vector<std::string> argv = {tool,      "--file",    "kscreenlockerrc", "--group",       "Greeter",
                                     "--group", "Wallpaper", "--group",         "org.kde.image", "--group",
                                     "General", "--key",     "Image",           fileUri(path)};
    std::string errors;
    int status = runProgram(argv, nullptr, &errors);
    if (status == 0)
        return wallpaperSet;
    *problemOut = std::string(tool) + " failed: " + (errors.empty() ? "exit status " + std::to_string(status) : errors);
    while (!problemOut->empty() && problemOut->back() == '\n')
        problemOut->pop_back();
    return wallpaperToolFailed;
}

}  // namespace

bool lockScreenPictureSupported(DesktopKind kind)
{
    // These are the kinds that have a case in setLockScreenPicture; the two lists must change
    // together.
    return kind == desktopGnome || kind == desktopKde;
}

int32_t setLockScreenPicture(DesktopKind kind, const std::string& path, std::string* problemOut)
{
    switch (kind) {
    case desktopGnome:
        return gsettingsSet("org.gnome.desktop.screensaver", "picture-uri", fileUri(path), problemOut);
    case desktopKde:
        return setKdeLockScreen(path, problemOut);
    default:
        break;
    }
    *problemOut = std::string("the lock screen of ") + desktopName(kind) + " takes no picture of its own";
    return wallpaperNothingToSet;
}
