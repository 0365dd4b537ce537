// How the daemon notices that another command (lumaterra settings, prefs)
// changed the saved settings while it runs: inotify on the data folder says
// that a settings file was replaced, and a comparison with the bytes the
// daemon last saw says whether it really changed, so that the daemon's own
// writes of the download state do not count. Linux only.
#pragma once
#include <string>

struct SettingsWatch {
    int inotify = -1;           // -1 when inotify is not available: every check compares
    std::string wallpaperView;  // "Options0.dcf" as last seen
    std::string preferences;    // "Preferences.dcf"
    std::string dynamicState;   // "DynPrefs.dcf"
};

// What changed since the last look.
enum SettingsChange {
    settingsUnchanged = 0,
    wallpaperViewChanged = 1,
    preferencesChanged = 2,  // the Preferences or the dynamic state
};

// Watches the data folder and takes the files' bytes as they are now.
void startSettingsWatch(SettingsWatch& watch);
void stopSettingsWatch(SettingsWatch& watch);

// The changes since the last look (a mask of SettingsChange). Reads the
// files only when inotify reported a settings file, or when compareAnyway.
int settingsChanges(SettingsWatch& watch, bool compareAnyway);

// Takes the files' bytes again after the daemon wrote some of them itself.
void noteOwnSettingsWrites(SettingsWatch& watch);
