// Setting a picture on the lock screen of a Linux desktop, where it keeps one
// of its own: GNOME (gsettings org.gnome.desktop.screensaver picture-uri,
// read back as the wallpaper's keys are) and KDE Plasma (the screen locker's
// wallpaper in kscreenlockerrc, written with kwriteconfig6 or kwriteconfig5).
// The other desktops lock with their own picture or the wallpaper. Linux only.
#pragma once
#include <cstdint>
#include <string>

#include "linux/desktop/desktop_session.h"

// True when the desktop's lock screen can be given a picture.
bool lockScreenPictureSupported(DesktopKind kind);

// Sets the picture (an absolute path of a PNG); the codes of
// desktop_wallpaper.h, wallpaperNothingToSet on a desktop without such a
// setting. On failure problemOut says what was tried.
int32_t setLockScreenPicture(DesktopKind kind, const std::string& path, std::string* problemOut);
