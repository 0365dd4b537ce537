// Which desktop the program runs on, found from the session's environment
// (XDG_CURRENT_DESKTOP, DESKTOP_SESSION, SWAYSOCK, WAYLAND_DISPLAY, DISPLAY),
// and the monitors it shows: sway's outputs, or the X server's RandR
// monitors. Linux only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum DesktopKind {
    desktopUnknown,
    desktopGnome,     // gsettings org.gnome.desktop.background
    desktopCinnamon,  // gsettings org.cinnamon.desktop.background
    desktopMate,      // gsettings org.mate.background
    desktopKde,       // plasma-apply-wallpaperimage, or the Plasma shell's scripting
    desktopXfce,      // xfconf-query, every monitor and workspace
    desktopSway,      // swaymsg, or swaybg
    desktopX11,       // the root window's pixmap, set through Xlib
};

// The environment words detection looks at; read once, passed in so that
// detection can be tried with any session.
struct SessionEnvironment {
    std::string currentDesktop;  // XDG_CURRENT_DESKTOP, e.g. "ubuntu:GNOME"
    std::string sessionDesktop;  // DESKTOP_SESSION
    std::string swaySocket;      // SWAYSOCK
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string display;         // DISPLAY
};

SessionEnvironment readSessionEnvironment();

// The desktop of the session, or desktopUnknown when none fits.
DesktopKind detectDesktop(const SessionEnvironment& session);

// "gnome", "kde", "xfce", "cinnamon", "mate", "sway", "x11"; desktopUnknown
// for another name (any letter case).
DesktopKind desktopByName(const char* name);
const char* desktopName(DesktopKind kind);

// The names --desktop takes, separated by ", ".
const char* desktopNames();

struct Monitor {
    std::string name;  // "HDMI-1", "screen" when the server names none
    int32_t x, y;      // pixels, top-left of the whole desktop at 0,0
    int32_t width, height;
};

// The session's monitors in pixels (sway's logical size times its scale);
// empty when they cannot be found. Sway's outputs on sway, else X's.
std::vector<Monitor> listMonitors(DesktopKind kind, const SessionEnvironment& session);

// The smallest rectangle around every monitor, its corner moved to 0,0
// (the monitors are moved with it).
void spanMonitors(std::vector<Monitor>& monitors, int32_t* widthOut, int32_t* heightOut);
