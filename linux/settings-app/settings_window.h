// The settings window: one window of the application, titled "Lumaterra".
#pragma once

#include <gtk/gtk.h>

// The application's id: the desktop file, the AppStream metadata and the
// icon are named after it.
inline constexpr const char* settingsAppId = "org.lumaterra.Settings";

// Opens the window, or brings the open one forward ("activate" handler).
void openSettingsWindow(GtkApplication* app, gpointer);
