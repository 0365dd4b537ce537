// Start-up loading and saving of the four settings records through the
// data folder's settings files. Platform-independent.
#pragma once
#include <cstdint>

struct ViewSettings;

// What loading and saving need from other layers: the working map's size
// (map data) and the autostart shortcut (desktop integration). A front end
// passes what it has; a missing one is skipped.
struct SettingsHooks {
    int32_t (*readWorkingMapSize)(ViewSettings& record) = nullptr;
    int32_t (*setStartWithWindows)(bool enable) = nullptr;
};

// Start-up loading: built-in view copies with their map sizes,
// the built-in presets and camera paths written out, then "Options0" and
// "Options1" (version 3 and compatible, else the built-in copy stays),
// "Preferences" and "DynPrefs" over their built-in values, and the passwords
// from the protected store. A field read outside its bounds
// (settings/record_bounds.h) keeps its built-in value. Never fails: what cannot be read keeps its
// built-in value.
void loadSettings(const SettingsHooks& hooks = {});

// The Preferences and dynamic-state part of loadSettings and saveSettings:
// "Preferences" and "DynPrefs" over the built-in values with the passwords
// from the protected store; and back, the passwords only into the store
// (true when both files were written).
void loadPreferenceRecords();
bool savePreferenceRecords();

// Writes "Options0", "Options1", the protected passwords, "Preferences"
// (with both password fields zeroed) and "DynPrefs", then sets the autostart
// shortcut from startWithWindows. A file that cannot be written is skipped.
void saveSettings(const SettingsHooks& hooks = {});
