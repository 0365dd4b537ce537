// The wallpaper the user had before Lumaterra's: read from the desktop's own
// settings before Lumaterra first sets a picture (and again whenever the
// desktop shows one that is not Lumaterra's), kept as text, and put back on
// request. GNOME, Cinnamon and MATE through gsettings, XFCE through xfconf;
// KDE Plasma, sway and plain X11 keep no setting that can be read back.
// Linux only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "linux/desktop/desktop_session.h"

// One setting: a gsettings schema or the xfconf channel, the key or
// property, and the value as the tool prints it.
struct DesktopSetting {
    std::string where, key, value;
};

struct DesktopBackup {
    DesktopKind desktop = desktopUnknown;
    std::vector<DesktopSetting> settings;
};

// True for the desktops whose wallpaper can be read back and restored.
bool canRestoreWallpaper(DesktopKind kind);

// The desktop's wallpaper settings as they are now; false when they cannot
// be read (no tool, no bus).
bool readDesktopWallpaper(DesktopKind kind, DesktopBackup* backup);

// True when a setting names a picture of Lumaterra's in the folder
// ("<folder>/Lumaterra-*.png").
bool showsPictureFrom(const DesktopBackup& backup, const std::string& folder);

// The settings put back; false with the cause.
bool restoreDesktopWallpaper(const DesktopBackup& backup, std::string* problemOut);

// The backup as the text of its file, and back; false for a text that is not one.
std::string backupText(const DesktopBackup& backup);
bool parseBackupText(const std::string& text, DesktopBackup* backup);
