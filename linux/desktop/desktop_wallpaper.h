// Setting a picture as the wallpaper of a Linux desktop, each through its
// own interface: gsettings (GNOME with both its light and dark keys,
// Cinnamon, MATE), KDE Plasma, xfconf (every monitor and workspace of XFCE),
// sway (swaymsg, one piece of the picture per output, else swaybg), and plain X11 (the root window's pixmap with
// the _XROOTPMAP_ID and ESETROOT_PMAP_ID properties). Linux only.
//
// The caller writes the picture whole under a new file name each time (the
// desktops reload a wallpaper only when its name changes) and keeps the
// pixels for the X11 root window and for sway's pieces, which are written
// beside it as "<name>-<k>.png".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "linux/desktop/desktop_session.h"

struct WallpaperPicture {
    std::string path;  // the PNG, absolute path
    int32_t width = 0, height = 0;
    const uint8_t* rows = nullptr;  // top-down rows of blue, green, red, width * 3 bytes apart
    bool spansMonitors = false;     // one picture over several monitors
    std::vector<Monitor> monitors;  // where each monitor lies in the picture
};

// Result codes.
constexpr int32_t wallpaperSet = 0;
constexpr int32_t wallpaperToolMissing = 1;   // the desktop's helper program is not installed
constexpr int32_t wallpaperToolFailed = 2;    // it ran and failed
constexpr int32_t wallpaperNoDisplay = 3;     // the X display cannot be opened
constexpr int32_t wallpaperNothingToSet = 4;  // e.g. XFCE without any backdrop property

// Sets the picture on the desktop. On failure, problemOut says in a few words
// what was tried ("xfconf-query -c xfce4-desktop failed").
int32_t setDesktopWallpaper(DesktopKind kind, const WallpaperPicture& picture, std::string* problemOut);

// Sets a gsettings key to a string and reads it back: gsettings reports
// success even when the value went nowhere (no session bus for dconf), so a
// value that did not stay is a failure with its cause.
int32_t gsettingsSet(const char* schema, const char* key, const std::string& text, std::string* problemOut);

// A file:// URI of an absolute path, every byte outside the unreserved set
// and '/' percent-encoded.
std::string fileUri(const std::string& path);

// A GVariant text literal of a string: single quotes, with backslashes and
// single quotes escaped.
std::string gvariantString(const std::string& text);

// Sway's command text for a quoted argument: double quotes, with backslashes
// and double quotes escaped.
std::string swayQuoted(const std::string& text);

// The root window of the X display shows the picture: a pixmap made from
// the rows becomes the root's background and is named by _XROOTPMAP_ID and
// ESETROOT_PMAP_ID; the pixmap of an earlier setter is freed. The pixmap is
// kept by the server after the program ends.
int32_t setRootWindowPicture(const char* display, const WallpaperPicture& picture);
