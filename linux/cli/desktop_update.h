// One wallpaper update on Linux: the saved wallpaper view rendered at the
// size of the screen (one picture spanning every monitor, or one per monitor
// at its own size put side by side as the monitors lie), written whole as a
// PNG under a new name in the data folder, and set on the desktop. A failed
// render or write keeps the picture that is on the desktop.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "linux/desktop/desktop_session.h"
#include "settings/view_settings.h"

struct WallpaperRequest {
    DesktopKind desktop = desktopUnknown;
    bool eachMonitor = false;       // one render per monitor at its own size
    int32_t width = 0, height = 0;  // a size of its own instead of the monitors'
    int64_t moment = 0;             // seconds since 1970 of the picture
};

// Codes besides the render's and the desktop's.
constexpr int32_t wallpaperPictureNotWritten = 90;

struct WallpaperOutcome {
    std::string picturePath;  // the PNG set (native path)
    int32_t width = 0, height = 0;
    int32_t monitorCount = 0;
    std::string problem;  // what failed, in a few words
};

// 0, a render code (Part of the render job's table), 90, or 100 + the
// desktop's code (see linux/desktop/desktop_wallpaper.h).
int32_t updateDesktopWallpaper(const WallpaperRequest& request, const ViewSettings& view, WallpaperOutcome* outcome);

constexpr int32_t desktopCodeBase = 100;

// The same for the lock screen: the screen-saver view copy rendered at the
// size of the largest monitor, written whole as "LumaterraLock-<moment>.png"
// in the data folder and set as the lock screen's picture
// (linux/desktop/lock_screen.h); the earlier such pictures are removed once
// the desktop points at the new one. The codes as above.
int32_t updateLockScreenPicture(const WallpaperRequest& request, const ViewSettings& view, WallpaperOutcome* outcome);

// Puts back the wallpaper the user had before Lumaterra's first picture
// (kept in the data folder's "BackupWallpaper.txt" when a picture of ours
// replaced it), and removes Lumaterra's pictures. The message says what was
// done, or why not (on a session desktop that keeps no such setting, that).
constexpr int32_t restoreDone = 0;
constexpr int32_t restoreNothingKept = 1;
constexpr int32_t restoreFailed = 2;
int32_t restoreUserWallpaper(DesktopKind sessionDesktop, std::string* messageOut);

// The desktop of the session when kind is still unknown; false with a message
// that names what was looked at.
bool findSessionDesktop(DesktopKind* kind, const char* command, FILE* err);
