// The settings window: one window of the application, titled "Lumaterra",
// with two pages, "Wallpaper" and "Lock Screen" (the screen-saver view
// copy), each a live preview and the view's settings; the wallpaper page
// also has the daemon's switch ("Keep the wallpaper current") and the cloud
// downloads. What cannot work (no program folder, a damaged settings file,
// no desktop found) is said in the window in plain words. Linux only.
#pragma once

#include <gtk/gtk.h>
#include <string>

// The application's id: the desktop file, the AppStream metadata and the
// icon are named after it.
inline constexpr const char* settingsAppId = "org.lumaterra.Settings";

struct SettingsWindowOptions {
    const char* programFolder = nullptr;  // null: the install record's
    const char* dataFolder = nullptr;
    std::string lumaterraProgram;  // the daemon's program; empty: "lumaterra" beside this one
};

// Makes the window (app may be null, as in tests); it is not shown yet.
GtkWidget* createSettingsWindow(GtkApplication* app, const SettingsWindowOptions& options);

// The options the "activate" handler opens the window with.
void setSettingsWindowOptions(const SettingsWindowOptions& options);

// Opens the window, or brings the open one forward ("activate" handler).
void openSettingsWindow(GtkApplication* app, gpointer);

// The last sentence the window told the user (a toast or a banner line), for tests.
std::string lastToldMessage(GtkWidget* window);
